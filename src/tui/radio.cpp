/*
 * Draws a radio button as a parenthesised mark and its label. Choosing a button means giving it
 * the focus. This writes its value into the shared variable, so the other buttons of the group
 * then draw unselected.
 */
#include "tui/radio.h"

#include "console/console.h"
#include "console/events.h"
#include "tui/dialog.h"

namespace {

constexpr wchar_t Bullet = 0x2022;

}  // namespace

RadioButton::RadioButton(Dialog& dialog, int x, int y, int& variable, int value, const Westring& label)
    : DialogElement(dialog, x, y, true),
      variable_(variable),
      value_(value),
      label_(dialog.TakeHotLetter(index_, label)) {}

int RadioButton::ProcessEvent(Event& event) {
    // Keys are left to the dialog.
    if (event.type == Event::KeyPress)
        return 0;
    // The clickable area is the mark and its gap (4 columns) plus the label, on one row.
    if (!MouseCheck(event, 4 + label_.strlen(), 1))
        return 0;
    // Only a left press takes the focus. Other mouse events inside the area are still consumed.
    if (event.type == Event::LeftPress)
        GetFocus();
    return 1;
}

void RadioButton::FocusChange(int gained) {
    // Losing the focus leaves the variable unchanged.
    if (gained)
        variable_ = value_;
    Draw();
}

void RadioButton::Draw() {
    int colour = dialog_.GetColour(qv::NormalColour);
    console->BeginPaint();
    wchar_t box[4] = {L'(', Selected() ? Bullet : L' ', L')', 0};
    dialog_.puts_at(x_, y_, box, colour);
    dialog_.PutHot(x_ + 4, y_, label_, HotList().c_str(), colour);
    if (HasFocus()) {
        // The cursor sits on the mark inside the parentheses.
        console->SetCursorPos(dialog_.OriginX() + x_ + 1, dialog_.OriginY() + y_);
        console->SetCursorType(15);
    }
    console->EndPaint();
}
