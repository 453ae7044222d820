// The floor for start-up with gtkmm: bare_window.c written with gtkmm 2.4,
// so that bench/startup.sh can tell the cost of loading and initialising
// gtkmm's libraries from what qv adds on top.  An 800 x 500 pixel window
// that paints itself black; with a file name argument it creates that file
// once its first paint is done.
//
//     bare_gtkmm_window [MARK_FILE]
#include <gtkmm/drawingarea.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <iostream>

namespace {

class BlackArea : public Gtk::DrawingArea {
public:
    explicit BlackArea(const char* mark_file) : mark_file_(mark_file) { set_size_request(800, 500); }

protected:
    bool on_expose_event(GdkEventExpose* event) override {
        const GdkRectangle& r = event->area;
        get_window()->draw_rectangle(get_style()->get_black_gc(), true, r.x, r.y, r.width, r.height);
        if (mark_file_) {
            gdk_flush();
            if (std::FILE* f = std::fopen(mark_file_, "w"))
                std::fclose(f);
            mark_file_ = nullptr;
        }
        return true;
    }

private:
    const char* mark_file_;
};

}  // namespace

int main(int argc, char** argv) {
    // Gtk::Main would end the program without a display, as qv does not.
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << "bare_gtkmm_window: cannot open the display\n";
        return 1;
    }
    Gtk::Main kit(argc, argv);
    Gtk::Window window;
    BlackArea area(argc > 1 ? argv[1] : nullptr);
    window.set_title("bare");
    window.add(area);
    window.show_all();
    Gtk::Main::run(window);
    return 0;
}
