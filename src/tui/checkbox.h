// CheckBox: "[X]" with a label, bound to a char (0 clear, 1 set); and
// CheckBox3S, which cycles through 0, 1 and 2.
#pragma once

#include "tui/element.h"

class CheckBox : public DialogElement {
public:
    // The label stands left of the box, or from x + 5 with label_after.  An
    // underscore in it marks the hot letter.
    CheckBox(Dialog& dialog, int x, int y, char& value, const Westring& label, bool label_after);

    int GetElementType() const override { return qv::CheckBoxElement; }
    int ProcessEvent(Event& event) override;
    void ProcessHotKey() override;
    void Draw() override;
    bool ShowsCursor() const override { return true; }

protected:
    // Space, a click, the hot key.
    virtual void Toggle() { value_ = value_ ? 0 : 1; }
    // Ins.
    virtual void Set() { value_ = 1; }
    // Del.
    virtual void Reset() { value_ = 0; }
    virtual wchar_t Mark() const { return value_ ? L'X' : L' '; }

    char& value_;

private:
    int LabelX() const;
    bool OnLabel(const Event& event) const;

    Westring label_;
    bool label_after_;
};

class CheckBox3S : public CheckBox {
public:
    using CheckBox::CheckBox;

    int GetElementType() const override { return qv::CheckBox3SElement; }

protected:
    void Toggle() override { value_ = static_cast<char>((value_ + 1) % 3); }
    void Set() override { Toggle(); }
    void Reset() override {}
    wchar_t Mark() const override;
};
