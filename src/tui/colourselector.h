// ColourSelector: a list of colour class names, each row drawn in its own
// colour, whose foreground (f, F) and background (b, B) are changed in
// place.
#pragma once

#include "tui/listbox.h"

class ColourSelector : public ListBoxString {
public:
    ColourSelector(Dialog& dialog, int x, int y, int width, int height, const char* const* names,
                   unsigned char* colours, int count, int& current, int exit_value);

    int GetElementType() const override { return qv::ColourSelectorElement; }
    int ProcessEvent(Event& event) override;
    void DrawLine(int row, int item, int colour) override;

private:
    unsigned char* colours_;
};

namespace qv {
// attr with its foreground (or background) nibble stepped by delta,
// wrapping within 0..15.
int StepColour(int attr, bool background, int delta);
}  // namespace qv
