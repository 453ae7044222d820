// RadioButton: "(•) label"; the buttons of one focus group share an int
// variable, and the one that gets the focus selects its value.
#pragma once

#include "tui/element.h"

class RadioButton : public DialogElement {
public:
    // An underscore in the label marks the hot letter.
    RadioButton(Dialog& dialog, int x, int y, int& variable, int value, const Westring& label);

    int GetElementType() const override { return qv::RadioButtonElement; }
    int ProcessEvent(Event& event) override;
    void FocusChange(int gained) override;
    void Draw() override;
    bool ShowsCursor() const override { return true; }

    bool Selected() const { return variable_ == value_; }

private:
    int& variable_;
    int value_;
    Westring label_;
};
