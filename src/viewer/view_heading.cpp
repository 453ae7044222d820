/*
 * Computes what the viewer's heading shows: the screen's reach as a percent with hundredths, the
 * offset the bottom row reaches, and the padded heading line built from path, format and position.
 */
#include "viewer/view_heading.h"

#include <cstdio>

#include "core/numfmt.h"

namespace {

__extension__ typedef __int128 Wide;

}  // namespace

ViewPosition PositionOf(std::int64_t reached, std::int64_t file_size) {
    if (file_size <= 0 || reached >= file_size)
        return {};
    if (reached < 0)
        reached = 0;
    // The product is taken in 128 bits so reached * 10000 cannot overflow; 1500 of 4000 bytes
    // gives 3750, shown as 37.50.
    const auto basis = static_cast<int>(static_cast<Wide>(reached) * 10000 / file_size);
    return {basis / 100, basis % 100};
}

std::int64_t ReachedOffset(std::int64_t bottom_line, std::int64_t bottom_next, int length, int shown) {
    if (length <= 0)
        return bottom_line;
    return bottom_line + (bottom_next - bottom_line) / length * shown;
}

Westring HeadingText(int width, const Westring& path, const Westring& format, ViewPosition position) {
    Westring text = (L"View: " + collapse_path(path, width - 22)).pad(width - 15);
    text = (text + format).pad(width - 7);
    char number[16];
    std::snprintf(number, sizeof number, "%3d.%02d%%", position.percent, position.hundredths);
    return text + Westring(number);
}
