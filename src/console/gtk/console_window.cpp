/*
 * Gives the console's drawing area its back buffer and forwards the window's GDK input to the
 * attached console. CreatePixmap makes a black pixmap under an X error trap. Expose events copy
 * pixels from that pixmap, or paint black while there is none. Until Attach gives a console, each
 * input handler returns false and does nothing. Key events create the input method context on
 * first use and pass it the keys the console declines; text the input method commits reaches the
 * console through OnCommit.
 */
#include "console/gtk/console_window.h"

#include <gtk/gtk.h>

#include "console/console.h"
#include "core/westring.h"

namespace qv {

ConsoleDrawingArea::ConsoleDrawingArea() = default;

// The old buffer and GC are dropped first, so on either return the area holds the new buffer or
// none, never a stale one of the old size.
bool ConsoleDrawingArea::CreatePixmap(int width, int height) {
    pixmap_.reset();
    gc_.reset();
    // An X server that cannot give the memory answers BadAlloc, which
    // would end the program unless trapped; the flush makes the server
    // answer before the trap is lifted.
    gdk_error_trap_push();
    // Both the top-level and the area are realised so that get_window returns a GDK window for the
    // pixmap to be made on.
    Gtk::Window* top = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (top && !top->is_realized())
        gtk_widget_realize(GTK_WIDGET(top->gobj()));
    if (!is_realized())
        gtk_widget_realize(GTK_WIDGET(gobj()));
    pixmap_ = Gdk::Pixmap::create(get_window(), width, height);
    gc_ = Gdk::GC::create(pixmap_);
    Gdk::Color black;
    black.set_rgb(0, 0, 0);
    gc_->set_rgb_fg_color(black);
    // The buffer starts black, matching what on_expose_event paints when no buffer exists.
    pixmap_->draw_rectangle(gc_, true, 0, 0, width, height);
    gdk_flush();
    if (gdk_error_trap_pop() != 0) {
        pixmap_.reset();
        gc_.reset();
        return false;
    }
    queue_draw();
    return true;
}

bool ConsoleDrawingArea::on_expose_event(GdkEventExpose* event) {
    // Exposes only copy pixels; all drawing goes to the back buffer.
    const GdkRectangle& r = event->area;
    if (pixmap_) {
        get_window()->draw_drawable(gc_, pixmap_, r.x, r.y, r.x, r.y, r.width, r.height);
    } else {
        // Before any buffer exists, or after CreatePixmap failed, the exposed rectangle is painted
        // black with a short-lived GC.
        Glib::RefPtr<Gdk::GC> gc = Gdk::GC::create(get_window());
        Gdk::Color black;
        black.set_rgb(0, 0, 0);
        gc->set_rgb_fg_color(black);
        get_window()->draw_rectangle(gc, true, r.x, r.y, r.width, r.height);
    }
    return true;
}

ConsoleWindow::ConsoleWindow() {
    set_resizable(false);
    set_border_width(0);
    add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK | Gdk::BUTTON_PRESS_MASK |
               Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_MOTION_MASK | Gdk::SCROLL_MASK);
    area_.set_double_buffered(false);  // the back buffer is ours
    add(area_);
    area_.show();
}

ConsoleWindow::~ConsoleWindow() {
    // im_ exists only if a key event created it; its client window is unset before the reference
    // is dropped.
    if (im_) {
        gtk_im_context_set_client_window(im_, nullptr);
        g_object_unref(im_);
    }
}

GtkIMContext* ConsoleWindow::InputMethod() {
    if (!im_) {
        im_ = gtk_im_multicontext_new();
        // The context is made lazily because get_window needs a realised window. If the window
        // already has focus, the context is told so here, since the focus-in event came before the
        // context existed.
        gtk_im_context_set_client_window(im_, get_window()->gobj());
        g_signal_connect(im_, "commit", G_CALLBACK(&ConsoleWindow::OnCommit), this);
        if (gtk_window_has_toplevel_focus(gobj()))
            gtk_im_context_focus_in(im_);
    }
    return im_;
}

void ConsoleWindow::OnCommit(GtkIMContext*, const char* utf8, gpointer self) {
    auto* window = static_cast<ConsoleWindow*>(self);
    // A commit can arrive after Attach(nullptr); the text is then dropped.
    if (!window->console_ || !utf8)
        return;
    Westring text;
    text.FromUTF8(utf8);
    window->console_->OnText(text.c_str());
}

bool ConsoleWindow::on_key_press_event(GdkEventKey* event) {
    if (!console_)
        return false;
    GtkIMContext* im = InputMethod();
    // The console sees the key first, and only a key it does not handle goes to the input method,
    // which may commit text through OnCommit. True is returned either way, so GTK's own key
    // bindings never see the key.
    if (!console_->OnKey(event->keyval, event->state, event->hardware_keycode, false))
        gtk_im_context_filter_keypress(im, event);
    return true;
}

bool ConsoleWindow::on_key_release_event(GdkEventKey* event) {
    if (!console_)
        return false;
    GtkIMContext* im = InputMethod();
    console_->OnKey(event->keyval, event->state, event->hardware_keycode, true);
    gtk_im_context_filter_keypress(im, event);  // some input methods compose on release
    return true;
}

bool ConsoleWindow::on_button_press_event(GdkEventButton* event) {
    if (!console_)
        return false;
    // GDK sends a plain press for every click and also a GDK_2BUTTON_PRESS after the second click
    // of a double click, so the console gets both; GDK_3BUTTON_PRESS is ignored.
    if (event->type == GDK_BUTTON_PRESS)
        console_->OnButton(CConsole::TEvent::ButtonPress, event->button, event->state, event->x, event->y);
    else if (event->type == GDK_2BUTTON_PRESS)
        console_->OnButton(CConsole::TEvent::DoubleClick, event->button, event->state, event->x, event->y);
    return true;
}

bool ConsoleWindow::on_button_release_event(GdkEventButton* event) {
    if (!console_)
        return false;
    console_->OnButton(CConsole::TEvent::ButtonRelease, event->button, event->state, event->x, event->y);
    return true;
}

bool ConsoleWindow::on_motion_notify_event(GdkEventMotion* event) {
    if (!console_)
        return false;
    // The held button is coded 1 for button 1 and 2 for button 3, with button 1 winning when both
    // are down. It is 0 otherwise, including when only the middle button is held.
    int held = (event->state & GDK_BUTTON1_MASK) ? 1 : (event->state & GDK_BUTTON3_MASK) ? 2 : 0;
    console_->OnMotion(held, event->state, event->x, event->y);
    return true;
}

bool ConsoleWindow::on_scroll_event(GdkEventScroll* event) {
    if (!console_ || (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN))
        return false;
    // Up is +1 and down is -1; left and right return false above and go on to GTK.
    console_->OnScroll(event->direction == GDK_SCROLL_UP ? 1 : -1, event->state, event->x, event->y);
    return true;
}

bool ConsoleWindow::on_delete_event(GdkEventAny*) {
    // Closing asks the program to quit its usual way; the window stays.
    if (console_)
        console_->OnClose();
    return true;
}

bool ConsoleWindow::on_focus_in_event(GdkEventFocus* event) {
    if (im_)
        gtk_im_context_focus_in(im_);
    return Gtk::Window::on_focus_in_event(event);
}

bool ConsoleWindow::on_focus_out_event(GdkEventFocus* event) {
    if (im_)
        gtk_im_context_focus_out(im_);
    return Gtk::Window::on_focus_out_event(event);
}

}  // namespace qv
