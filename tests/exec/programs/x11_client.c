/* A program that links libX11 itself (it never opens a display). */
#include <X11/Xlib.h>

int main(void) { return XInitThreads() ? 0 : 1; }
