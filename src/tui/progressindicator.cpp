/*
 * Draws a bar whose filled part follows a float owned by the caller. FilledCells turns the
 * fraction into whole cells, and Draw fills the rest with light shade.
 */
#include "tui/progressindicator.h"

#include <algorithm>

#include "tui/dialog.h"

namespace {

constexpr wchar_t FullBlock = 0x2588;
constexpr wchar_t LightShade = 0x2591;

}  // namespace

namespace qv {

int FilledCells(int width, float fraction) {
    // Zero, negative and NaN fractions all fill nothing.
    if (!(fraction > 0))  // also NaN
        return 0;
    float cells = static_cast<float>(width) * fraction;
    // A fraction of 1 or more fills the whole bar.
    if (cells >= static_cast<float>(width))
        return width;
    // Partial cells are dropped: width 36 at 0.99 gives 35.64, so 35 cells are filled.
    return std::clamp(static_cast<int>(cells), 0, width);
}

}  // namespace qv

ProgressIndicator::ProgressIndicator(Dialog& dialog, int x, int y, int width, float& fraction)
    : DialogElement(dialog, x, y, false), width_(std::max(0, width)), fraction_(fraction) {}

void ProgressIndicator::Draw() {
    int filled = qv::FilledCells(width_, fraction_);
    dialog_.puts_at(x_, y_, String(FullBlock, filled) + String(LightShade, width_ - filled),
                    dialog_.GetColour(qv::NormalColour));
}
