// Colours of the ANSI / xterm world mapped onto the console's 16.
#pragma once

struct Rgb8 {
    int red, green, blue;  // 0-255
};

// ANSI colour 0-7 (black, red, green, yellow, blue, magenta, cyan, white)
// as the console colour of the PC palette order (0, 4, 2, 6, 1, 5, 3, 7).
int AnsiToConsoleColour(int ansi);
// Entry n of xterm's 256-colour palette: the 16 basic colours, the 6 x 6 x 6
// cube and the 24 greys (n clamped to 0-255).
Rgb8 Xterm256Colour(int n);
// The console colour (0-15) closest to rgb (components clamped to 0-255).
int NearestConsoleColour(Rgb8 rgb);
