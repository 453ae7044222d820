// ProgressIndicator: a bar of full blocks for the done part of `fraction`
// and light shades for the rest.  Never has the focus.
#pragma once

#include "tui/element.h"

class ProgressIndicator : public DialogElement {
public:
    ProgressIndicator(Dialog& dialog, int x, int y, int width, float& fraction);

    int GetElementType() const override { return qv::ProgressIndicatorElement; }
    void Draw() override;

private:
    int width_;
    float& fraction_;
};

namespace qv {
// Cells of a bar `width` wide that are filled at `fraction` (0..width).
int FilledCells(int width, float fraction);
}  // namespace qv
