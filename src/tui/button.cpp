/*
 * A push button that ends its dialog with its value: Space or Enter sets the result, a left press
 * inside the button takes focus and the release inside it sets the result. Other keys and mouse
 * events outside its width on its row return 0, leaving them to the dialog.
 */
#include "tui/button.h"

#include "console/events.h"
#include "console/keys.h"
#include "tui/dialog.h"

PushButton::PushButton(Dialog& dialog, int x, int y, int value, const Westring& label)
    : DialogElement(dialog, x, y, true), value_(value), label_(dialog.TakeHotLetter(index_, label)) {
    SetHotValue(value);
}

int PushButton::ProcessEvent(Event& event) {
    if (event.type == Event::KeyPress) {
        if (event.key == L' ' || event.key == kbEnter) {
            dialog_.SetResult(value_);
            return 1;
        }
        return 0;
    }
    if (!MouseCheck(event, Width(), 1))
        return 0;
    if (event.type == Event::LeftPress)
        GetFocus();
    else if (event.type == Event::LeftRelease)
        dialog_.SetResult(value_);
    return 1;
}

void PushButton::ProcessHotKey() { dialog_.SetResult(value_); }

void PushButton::Draw() {
    bool focused = HasFocus();
    Westring hot = HotList();
    // While another element has focus, the button holding the dialog's default value shows its
    // brackets as hot; an empty hot list first gets one character so the brackets follow it.
    if (!focused && value_ == dialog_.DefaultValue()) {
        // The default button shows its brackets highlighted.
        if (hot.empty())
            hot = String(wchar_t(0xFF), 1);
        hot += L"[]";
    }
    int colour = dialog_.GetColour(focused ? qv::FocusedButtonColour : qv::NormalColour);
    dialog_.PutHot(x_, y_, L"[ " + label_ + L" ]", hot.c_str(), colour);
}
