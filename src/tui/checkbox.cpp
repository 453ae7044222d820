/*
 * Binds a caller-owned char to a "[ ]" box with a label. Keys, clicks and the hot key change the
 * value only through the virtual Toggle, Set and Reset, and then redraw. CheckBox3S overrides
 * those three to cycle 0, 1, 2, and overrides Mark to show each state. Draw paints the label, the
 * box around Mark(), and puts the cursor inside the box while focused.
 */
#include "tui/checkbox.h"

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "tui/dialog.h"

CheckBox::CheckBox(Dialog& dialog, int x, int y, char& value, const Westring& label, bool label_after)
    : DialogElement(dialog, x, y, true),
      value_(value),
      label_(dialog.TakeHotLetter(index_, label)),
      label_after_(label_after) {}

// With label_after the box takes cells x..x+2 and the label starts two cells later. Otherwise the
// label ends two cells before the box: a label of strlen 4 with x = 20 starts at 14.
int CheckBox::LabelX() const { return label_after_ ? x_ + 5 : x_ - label_.strlen() - 2; }

bool CheckBox::OnLabel(const Event& event) const {
    return MouseCheck(event, label_.strlen(), 1, LabelX(), y_);
}

// Returns 1 when the event was used and 0 to let the dialog pass it on. Unlisted keys, and mouse
// events off both the box and the label, give 0.
int CheckBox::ProcessEvent(Event& event) {
    if (event.type == Event::KeyPress) {
        switch (event.key) {
        case L' ':
            Toggle();
            break;
        case kbIns:
            Set();
            break;
        case kbDel:
            Reset();
            break;
        default:
            return 0;
        }
        Draw();
        return 1;
    }
    // The box is 3 cells wide. Mouse events on it or on the label are consumed even when they
    // change nothing.
    if (!MouseCheck(event, 3, 1) && !OnLabel(event))
        return 0;
    // Press takes focus and release toggles, so one click toggles exactly once.
    if (event.type == Event::LeftPress) {
        GetFocus();
    } else if (event.type == Event::LeftRelease) {
        Toggle();
        Draw();
    }
    return 1;
}

void CheckBox::ProcessHotKey() {
    GetFocus();
    Toggle();
    Draw();
}

void CheckBox::Draw() {
    int colour = dialog_.GetColour(qv::NormalColour);
    console->BeginPaint();
    dialog_.PutHot(LabelX(), y_, label_, HotList().c_str(), colour);
    wchar_t box[4] = {L'[', Mark(), L']', 0};
    dialog_.puts_at(x_, y_, box, colour);
    if (HasFocus()) {
        console->SetCursorPos(dialog_.OriginX() + x_ + 1, dialog_.OriginY() + y_);
        console->SetCursorType(15);
    }
    console->EndPaint();
}

// Any value other than 1 or 2 shows a blank.
wchar_t CheckBox3S::Mark() const {
    switch (value_) {
    case 1:
        return 0x00B7;
    case 2:
        return L'X';
    default:
        return L' ';
    }
}
