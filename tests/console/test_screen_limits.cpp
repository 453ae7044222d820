#include "console/screen_limits.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ClampCase {
    const char* what;
    qv::GridSize wanted;
    int cell_width, cell_height;
    int screen_width, screen_height;
    qv::GridSize expected;
};

TEST(ClampGrid, TheWindowFitsTheScreenAndASaneBackBuffer) {
    const ClampCase cases[] = {
        {"fits as asked", {132, 50}, 9, 17, 1280, 1024, {132, 50}},
        {"below the smallest screen", {10, 10}, 9, 17, 1280, 1024, {80, 25}},
        {"huge settings on a real screen", {100000, 100000}, 9, 17, 1280, 1024, {142, 60}},
        {"each side on its own", {200, 40}, 9, 17, 1280, 1024, {142, 40}},
        {"a screen larger than an X window", {5000, 30}, 9, 17, 65535, 65535, {3640, 30}},
        {"a screen the display cannot tell", {5000, 30}, 9, 17, 0, 0, {3640, 30}},
        // Each side within 32767 pixels is still a 4 GB back buffer: the
        // rows give way to 2^25 pixels.
        {"area beyond the back buffer", {100000, 100000}, 9, 17, 0, 0, {3640, 60}},
        {"area of one-pixel cells", {100000, 100000}, 1, 1, 0, 0, {32767, 1024}},
        // When the fewest rows are still too many, the columns give way.
        {"columns give way last", {100000, 25}, 9, 1000, 0, 0, {149, 25}},
        // The program cannot lay itself out on less than 80 x 25, even
        // where the screen is smaller.
        {"a font larger than the screen", {100, 40}, 50, 100, 640, 480, {80, 25}},
        {"nothing measured", {100, 40}, 0, 0, 1280, 1024, {100, 40}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.what);
        qv::GridSize grid =
            qv::ClampGrid(c.wanted, c.cell_width, c.cell_height, c.screen_width, c.screen_height);
        EXPECT_EQ(grid.cols, c.expected.cols);
        EXPECT_EQ(grid.rows, c.expected.rows);
        EXPECT_LE(
            std::int64_t{grid.cols} * grid.rows * std::max(c.cell_width, 1) * std::max(c.cell_height, 1),
            std::max<std::int64_t>(qv::MaxBackBufferPixels,
                                   std::int64_t{80} * 25 * c.cell_width * c.cell_height));
    }
}

}  // namespace
