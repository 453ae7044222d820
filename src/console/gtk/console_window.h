// The console's top-level window and its drawing area.  The window turns
// GDK input into calls of the console's input entry points (GTK thread,
// GDK lock held); the drawing area shows the back-buffer pixmap that the
// row painter draws into.
#pragma once

#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

class CConsole;

namespace qv {
class ConsoleDrawingArea : public Gtk::DrawingArea {
public:
    ConsoleDrawingArea();

    // Replaces the back buffer by a black one of width x height pixels
    // (realising the window first).  False, with no back buffer, when the
    // X server refused the window or the buffer.
    bool CreatePixmap(int width, int height);
    Glib::RefPtr<Gdk::Pixmap> Pixmap() { return pixmap_; }
    Glib::RefPtr<Gdk::GC> GC() { return gc_; }

protected:
    bool on_expose_event(GdkEventExpose* event) override;

private:
    Glib::RefPtr<Gdk::Pixmap> pixmap_;
    Glib::RefPtr<Gdk::GC> gc_;
};

class ConsoleWindow : public Gtk::Window {
public:
    ConsoleWindow();
    ~ConsoleWindow() override;

    ConsoleDrawingArea& Area() { return area_; }
    // Input goes to console from now on; null stops it.
    void Attach(CConsole* attached) { console_ = attached; }

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_key_release_event(GdkEventKey* event) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;
    bool on_delete_event(GdkEventAny* event) override;
    bool on_focus_in_event(GdkEventFocus* event) override;
    bool on_focus_out_event(GdkEventFocus* event) override;

private:
    GtkIMContext* InputMethod();
    static void OnCommit(GtkIMContext* context, const char* utf8, gpointer self);

    ConsoleDrawingArea area_;
    CConsole* console_ = nullptr;
    GtkIMContext* im_ = nullptr;  // created on the first key event
};
}  // namespace qv
