// The Display of the real program: one GTK 2 window and the GTK thread that
// runs the toolkit's loop under the GDK lock; a timer of that loop blinks
// the cursor.
#include "console/gtk/gtk_display.h"

#include <gdkmm/pixbuf.h>
#include <gtk/gtk.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "console/clock.h"
#include "console/console.h"
#include "console/gtk/console_window.h"
#include "console/gtk/row_painter.h"

using qv::CellMetrics;
using qv::ConsoleDrawingArea;
using qv::ConsoleWindow;
using qv::CursorMark;
using qv::Display;
using qv::PixelSize;
using qv::Rgb16;
using qv::RowPainter;
using qv::SystemClock;

namespace {

class GtkDisplay : public Display {
public:
    explicit GtkDisplay(std::unique_ptr<Gtk::Main> main) : main_(std::move(main)) {}

    ~GtkDisplay() override {
        if (icon_loader_.joinable())
            icon_loader_.join();
        g_idle_remove_by_data(this);  // icons loaded after the loop ended
        for (GdkPixbuf* pixbuf : TakeLoadedIcons())
            g_object_unref(pixbuf);
        gdk_threads_enter();
        window_.reset();
        gdk_threads_leave();
    }

    void Build() {
        gdk_threads_enter();
        window_ = std::make_unique<ConsoleWindow>();
        gdk_threads_leave();
    }

    void Lock() override { gdk_threads_enter(); }
    void Unlock() override { gdk_threads_leave(); }
    Clock& GetClock() override { return clock_; }

    void Start(CConsole& console) override {
        gdk_threads_enter();
        window_->Attach(&console);
        gdk_threads_leave();
        console_ = &console;
        gtk_thread_ = std::thread([this] { RunGtkThread(); });
    }

    void Stop() override {
        gdk_threads_enter();
        stopping_ = true;
        window_->Attach(nullptr);
        if (Gtk::Main::level() > 0)
            Gtk::Main::quit();
        gdk_threads_leave();
        if (gtk_thread_.joinable())
            gtk_thread_.join();
    }

    CellMetrics MeasureFont(const std::string& family, int points) override {
        painter_.SetFont(window_->Area().get_pango_context(), family, points);
        return painter_.Metrics();
    }

    PixelSize ScreenSize() override {
        Glib::RefPtr<Gdk::Screen> screen = window_->get_screen();
        return {screen->get_width(), screen->get_height()};
    }

    bool Resize(int cols, int rows, CellMetrics cell, const std::string& family, int points) override {
        painter_.SetFont(window_->Area().get_pango_context(), family, points);
        const int width = cols * cell.width;
        const int height = rows * cell.height;
        window_->Area().set_size_request(width, height);
        window_->resize(width, height);
        return window_->Area().CreatePixmap(width, height);
    }

    void SetPalette(const Rgb16 (&palette)[16]) override { painter_.SetPalette(palette); }

    void DrawRow(int x, int y, const ScreenCell* cells, int count, const CursorMark* cursor) override {
        ConsoleDrawingArea& area = window_->Area();
        painter_.DrawRow(area.Pixmap(), area.GC(), x, y, cells, count, cursor);
        CellMetrics cell = painter_.Metrics();
        area.queue_draw_area(x * cell.width, y * cell.height, count * cell.width, cell.height);
    }

    void ScrollPixels(int x, int y, int w, int h, int n) override {
        ConsoleDrawingArea& area = window_->Area();
        CellMetrics cell = painter_.Metrics();
        Glib::RefPtr<Gdk::Pixmap> pixmap = area.Pixmap();
        int rows = h - (n > 0 ? n : -n);
        int from = n > 0 ? y + n : y;
        int to = n > 0 ? y : y - n;
        pixmap->draw_drawable(area.GC(), pixmap, x * cell.width, from * cell.height, x * cell.width,
                              to * cell.height, w * cell.width, rows * cell.height);
        area.queue_draw_area(x * cell.width, y * cell.height, w * cell.width, h * cell.height);
    }

    void SetTitle(const std::string& utf8) override { window_->set_title(utf8); }

    // Loading the icons takes longer than painting the first screen (an
    // SVG brings librsvg, libxml2 and ICU in), and would compete with it
    // for the processor and the dynamic loader: a thread of its own loads
    // them once the program first waits for input, and the GTK loop gives
    // them to the window when they are ready.
    void SetIcons(const std::vector<std::string>& files) override {
        std::lock_guard guard(loader_mutex_);
        icon_files_ = files;
        if (program_waited_)
            StartIconLoader();
    }

    void WaitingForInput() override {
        std::lock_guard guard(loader_mutex_);
        if (program_waited_)
            return;
        program_waited_ = true;
        if (icon_files_)
            StartIconLoader();
    }

    void Beep() override { gdk_beep(); }

    void SetClipboard(const std::string& utf8) override {
        Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text(utf8);
    }

    void RequestClipboard(std::function<void(const char* utf8)> done) override {
        // Asynchronous: the answer arrives through the GTK thread's loop.
        auto* pending = new std::function<void(const char*)>(std::move(done));
        gtk_clipboard_request_text(
            gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
            [](GtkClipboard*, const gchar* text, gpointer data) {
                auto* callback = static_cast<std::function<void(const char*)>*>(data);
                (*callback)(text);
                delete callback;
            },
            pending);
    }

private:
    // loader_mutex_ held; the loader never takes it.
    void StartIconLoader() {
        if (icon_loader_.joinable())
            icon_loader_.join();  // it never takes the GDK lock
        icon_loader_ = std::thread([this, files = *std::exchange(icon_files_, std::nullopt)] {
            std::vector<GdkPixbuf*> icons;
            for (const std::string& file : files) {
                // A missing or broken icon file just leaves that icon out.
                GError* error = nullptr;
                if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), &error))
                    icons.push_back(pixbuf);
                else
                    g_error_free(error);
            }
            StoreLoadedIcons(std::move(icons));
            g_idle_add(&OnIconsLoaded, this);
        });
    }

    // The icons loaded and not given to the window yet.
    void StoreLoadedIcons(std::vector<GdkPixbuf*> icons) {
        for (GdkPixbuf* pixbuf : TakeLoadedIcons())
            g_object_unref(pixbuf);
        std::lock_guard guard(icons_mutex_);
        loaded_icons_ = std::move(icons);
    }
    std::vector<GdkPixbuf*> TakeLoadedIcons() {
        std::lock_guard guard(icons_mutex_);
        return std::exchange(loaded_icons_, {});
    }

    // GTK thread, without the GDK lock.
    static gboolean OnIconsLoaded(gpointer data) {
        auto* self = static_cast<GtkDisplay*>(data);
        std::vector<GdkPixbuf*> icons = self->TakeLoadedIcons();
        if (!icons.empty()) {
            GList* list = nullptr;
            for (GdkPixbuf* pixbuf : icons)
                list = g_list_append(list, pixbuf);
            gdk_threads_enter();
            gtk_window_set_icon_list(GTK_WINDOW(self->window_->gobj()), list);
            gdk_threads_leave();
            g_list_free_full(list, g_object_unref);
        }
        return G_SOURCE_REMOVE;
    }

    using Steady = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds FlashStep{100};

    void RunGtkThread() {
        gdk_threads_enter();
        if (!stopping_) {
            flash_step_time_ = Steady::now();
            ScheduleFlash();
            Gtk::Main::run(*window_);
            g_source_remove(flash_source_);
        }
        gdk_threads_leave();
    }

    // The blink's timer wakes the loop only when the cursor shows or hides,
    // twice a second, instead of at every 100 ms step: an idle program
    // should leave the processor alone.
    void ScheduleFlash() {
        const auto due = flash_step_time_ + console_->FlashStepsUntilChange() * FlashStep;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Steady::now());
        flash_source_ =
            g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 0)), &OnFlashTimer, this);
    }

    // GTK thread, without the GDK lock (FlashTick takes it).  A key that
    // restarted the blink meanwhile makes this wake-up early; the steps
    // made up for then change nothing but the phase.
    static gboolean OnFlashTimer(gpointer data) {
        auto* self = static_cast<GtkDisplay*>(data);
        const auto steps = (Steady::now() - self->flash_step_time_) / FlashStep;
        self->flash_step_time_ += steps * FlashStep;
        for (int i = 0; i < std::min<std::int64_t>(steps, 10); ++i)
            self->console_->FlashTick();
        self->ScheduleFlash();
        return G_SOURCE_REMOVE;
    }

    std::unique_ptr<Gtk::Main> main_;
    std::unique_ptr<ConsoleWindow> window_;
    RowPainter painter_;
    SystemClock clock_;
    bool stopping_ = false;  // GDK lock

    std::thread gtk_thread_;
    CConsole* console_ = nullptr;
    std::mutex loader_mutex_;
    std::optional<std::vector<std::string>> icon_files_;  // loader_mutex_: to be loaded
    bool program_waited_ = false;                         // loader_mutex_
    std::thread icon_loader_;                             // loader_mutex_
    std::mutex icons_mutex_;
    std::vector<GdkPixbuf*> loaded_icons_;  // icons_mutex_
    // GTK thread: the blink's timer and when its last step was due.
    guint flash_source_ = 0;
    Steady::time_point flash_step_time_;
};

}  // namespace

namespace qv {

std::unique_ptr<Display> CreateGtkDisplay(int& argc, char**& argv) {
    gdk_threads_init();
    if (!gtk_init_check(&argc, &argv))
        return nullptr;
    auto display = std::make_unique<GtkDisplay>(std::make_unique<Gtk::Main>(argc, argv));
    display->Build();
    return display;
}

}  // namespace qv
