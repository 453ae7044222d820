/* The floor for start-up: a bare GTK 2 window of 800 x 500 pixels (qv's
 * 80 x 25 cells) that paints itself black.  With a file name argument it
 * creates that file once its first paint is done, the moment
 * bench/startup.sh measures; qv marks the same moment with its screen dump.
 *
 *     bare_window [MARK_FILE]
 */
#include <gtk/gtk.h>
#include <stdio.h>

static const char* mark_file;

static gboolean on_expose(GtkWidget* widget, GdkEventExpose* event, gpointer data) {
    (void)data;
    gdk_draw_rectangle(widget->window, widget->style->black_gc, TRUE, event->area.x, event->area.y,
                       event->area.width, event->area.height);
    if (mark_file) {
        gdk_flush();
        FILE* f = fopen(mark_file, "w");
        if (f)
            fclose(f);
        mark_file = NULL;
    }
    return TRUE;
}

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        fputs("bare_window: cannot open the display\n", stderr);
        return 1;
    }
    mark_file = argc > 1 ? argv[1] : NULL;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, 800, 500);
    gtk_window_set_title(GTK_WINDOW(window), "bare");
    g_signal_connect(area, "expose-event", G_CALLBACK(on_expose), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
