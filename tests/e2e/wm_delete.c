/* Asks an X window to close the way a window manager does: a
 * WM_DELETE_WINDOW client message. Usage: wm_delete WINDOW_ID */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    char* end;
    /* Base 0 lets strtoul take decimal, "0x" hex or leading-zero octal ids. Trailing characters
       are rejected by the end check. An empty argument leaves end on its terminator, so it is
       caught only by the zero test. */
    Window window = (Window)strtoul(argv[1], &end, 0);
    if (*end != '\0' || window == 0) {
        fprintf(stderr, "wm_delete: bad window id '%s'\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "wm_delete: cannot open display\n");
        return 1;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    /* Format 32 makes data.l carry the protocol atom and the timestamp as longs, the layout
       WM_PROTOCOLS messages use. */
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    /* With no event mask, X delivers the event to the client that created the window rather than
       to listeners selected on it. */
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    /* Flushes the request and waits for the server before the connection closes. */
    XSync(display, False);
    XCloseDisplay(display);
    if (!sent) {
        fprintf(stderr, "wm_delete: XSendEvent failed\n");
        return 1;
    }
    return 0;
}
