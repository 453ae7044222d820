// The sizes the console's window may take.  The program lays itself out on
// at least 80 x 25 cells; above that the window must fit the X screen it
// opens on, an X window's 16-bit size, and a back buffer of sane memory.
#pragma once

#include <cstdint>

namespace qv {
constexpr int MinScreenColumns = 80;
constexpr int MinScreenRows = 25;
constexpr int MinFontSize = 6;
constexpr int MaxFontSize = 72;

// The largest window side the X protocol can describe.
constexpr int MaxWindowSide = 32767;
// The largest back buffer in pixels: an 8K screen's worth, 128 MiB at 32 bits
// a pixel.  Beyond it the X server may refuse the buffer or thrash.
constexpr std::int64_t MaxBackBufferPixels = std::int64_t{1} << 25;

struct GridSize {
    int cols;
    int rows;
};

// The grid closest to `wanted` whose window of cells cell_width x
// cell_height pixels fits a screen of screen_width x screen_height pixels
// (and the limits above), never below MinScreenColumns x MinScreenRows.  When
// the area is too large the rows give way first, then the columns.
GridSize ClampGrid(GridSize wanted, int cell_width, int cell_height, int screen_width, int screen_height);
}  // namespace qv
