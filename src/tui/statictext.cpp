/*
 * Draws a fixed string in the dialog: centred when x is negative, and in its own colour or else
 * the dialog's normal colour.
 */
#include "tui/statictext.h"

#include "tui/dialog.h"

StaticText::StaticText(Dialog& dialog, int x, int y, const Westring& text, int colour)
    : DialogElement(dialog, x, y, false), text_(text), colour_(colour) {}

void StaticText::Draw() {
    int colour = colour_ ? colour_ : dialog_.GetColour(qv::NormalColour);
    if (x_ < 0)
        dialog_.PutCentre(y_, text_, colour);
    else
        dialog_.puts_at(x_, y_, text_, colour);
}
