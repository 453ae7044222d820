// PushButton: "[ label ]"; Space, Enter, a click or its hot key end the
// dialog with the button's value.
#pragma once

#include "tui/element.h"

class PushButton : public DialogElement {
public:
    // An underscore in the label marks the hot letter.
    PushButton(Dialog& dialog, int x, int y, int value, const Westring& label);

    int GetElementType() const override { return qv::PushButtonElement; }
    int ProcessEvent(Event& event) override;
    void ProcessHotKey() override;
    void Draw() override;

    int Value() const { return value_; }
    // Columns on screen: the label and "[ " ... " ]".
    int Width() const { return label_.strlen() + 4; }

private:
    int value_;
    Westring label_;
};
