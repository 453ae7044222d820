/*
 * Converts ANSI and xterm colour numbers to RGB, and RGB to the nearest console colour, all
 * measured against ConsoleRgb's 16-entry palette.
 */
#include "console/terminal_colours.h"

#include <algorithm>

namespace {

// ANSI puts red in bit 0 and blue in bit 2, the console the reverse: ANSI 1 (red) becomes 4.
constexpr int ansi_order[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The console's palette (CConsole::InitPalette) in 8-bit components.
Rgb8 ConsoleRgb(int colour) {
    if (colour == 7)
        return {0xC0, 0xC0, 0xC0};
    if (colour == 8)
        return {0x80, 0x80, 0x80};
    const int on = colour < 8 ? 0x80 : 0xFF;
    return {colour & 4 ? on : 0, colour & 2 ? on : 0, colour & 1 ? on : 0};
}

// Cube levels run 0, 95, 135, 175, 215, 255; entry 196 is n = 180, giving levels 5, 0, 0, which is
// pure red.
int CubeLevel(int i) { return i == 0 ? 0 : 55 + 40 * i; }

}  // namespace

int AnsiToConsoleColour(int ansi) { return ansi_order[ansi & 7]; }

Rgb8 Xterm256Colour(int n) {
    n = std::clamp(n, 0, 255);
    if (n < 16)
        return ConsoleRgb(AnsiToConsoleColour(n & 7) + (n & 8));
    if (n < 232) {
        n -= 16;
        return {CubeLevel(n / 36), CubeLevel(n / 6 % 6), CubeLevel(n % 6)};
    }
    // Greys 232-255 run 8, 18, ..., 238.
    const int grey = 8 + 10 * (n - 232);
    return {grey, grey, grey};
}

int NearestConsoleColour(Rgb8 rgb) {
    rgb = {std::clamp(rgb.red, 0, 255), std::clamp(rgb.green, 0, 255), std::clamp(rgb.blue, 0, 255)};
    int best = 0;
    long best_distance = -1;
    for (int colour = 0; colour < 16; ++colour) {
        const Rgb8 c = ConsoleRgb(colour);
        const long dr = c.red - rgb.red, dg = c.green - rgb.green, db = c.blue - rgb.blue;
        const long distance = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the lowest colour number on ties.
        if (best_distance < 0 || distance < best_distance) {
            best = colour;
            best_distance = distance;
        }
    }
    return best;
}
