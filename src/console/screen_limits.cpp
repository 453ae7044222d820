#include "console/screen_limits.h"

#include <algorithm>

namespace qv {

namespace {

// The cells of `cell` pixels in `pixels`, at least `minimum`.
int CellsIn(std::int64_t pixels, std::int64_t cell, int minimum) {
    return static_cast<int>(std::max<std::int64_t>(minimum, pixels / cell));
}

// A screen side the display could not tell counts as the largest window.
int WindowSide(int screen_side) {
    return screen_side > 0 ? std::min(screen_side, MaxWindowSide) : MaxWindowSide;
}

}  // namespace

GridSize ClampGrid(GridSize wanted, int cell_width, int cell_height, int screen_width, int screen_height) {
    const std::int64_t cw = std::max(cell_width, 1);
    const std::int64_t ch = std::max(cell_height, 1);
    GridSize grid{
        std::clamp(wanted.cols, MinScreenColumns, CellsIn(WindowSide(screen_width), cw, MinScreenColumns)),
        std::clamp(wanted.rows, MinScreenRows, CellsIn(WindowSide(screen_height), ch, MinScreenRows))};
    const auto area = [&] { return grid.cols * cw * grid.rows * ch; };
    if (area() > MaxBackBufferPixels)
        grid.rows = CellsIn(MaxBackBufferPixels, grid.cols * cw * ch, MinScreenRows);
    if (area() > MaxBackBufferPixels)
        grid.cols = CellsIn(MaxBackBufferPixels, grid.rows * cw * ch, MinScreenColumns);
    return grid;
}

}  // namespace qv
