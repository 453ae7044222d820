// DialogElement: one control of a Dialog.  Controls write their values
// straight into the caller's variables, which they hold by reference.
#pragma once

#include "core/westring.h"

class Dialog;
struct Event;

namespace qv {
// The kinds of element, as GetElementType reports them.
enum ElementType {
    StaticTextElement = 0,
    StringFieldElement = 1,
    IntegerFieldElement = 5,
    PushButtonElement = 6,
    RadioButtonElement = 7,
    CheckBoxElement = 8,
    CheckBox3SElement = 9,
    ListBoxElement = 10,
    ColourSelectorElement = 11,
    ExitKeyElement = 12,
    ProgressIndicatorElement = 13
};
}  // namespace qv

class DialogElement {
public:
    // The element takes the next index of dialog; Dialog::AddElement then
    // places it in a focus group and draws it.
    DialogElement(Dialog& dialog, int x, int y, bool focusable);
    virtual ~DialogElement() = default;
    DialogElement(const DialogElement&) = delete;
    DialogElement& operator=(const DialogElement&) = delete;

    // Non-zero when the element used the event (key or mouse, coordinates
    // relative to the dialog's origin).
    virtual int ProcessEvent(Event& event);
    // The element's hot value or accelerator reached the dialog unused.
    virtual void ProcessHotKey();
    virtual int GetElementType() const = 0;
    // 1: the element gained the focus; 0: it lost it.
    virtual void FocusChange(int gained);
    virtual void Draw() {}
    virtual void SaveToHistory() {}
    // The focused element draws the console cursor itself; the dialog hides
    // it for all others.
    virtual bool ShowsCursor() const { return false; }

    void GetFocus();
    bool HasFocus() const;
    // A mouse event on the w x h cells at (x, y) of a focusable element.
    bool MouseCheck(const Event& event, int w, int h, int x, int y) const;
    bool MouseCheck(const Event& event, int w, int h) const { return MouseCheck(event, w, h, x_, y_); }

    int Index() const { return index_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int GroupLeader() const { return group_leader_; }
    bool Focusable() const { return focusable_; }
    int HotValue() const { return hot_value_; }

protected:
    void SetHotValue(int key) { hot_value_ = key; }
    void SetFocusable(bool focusable) { focusable_ = focusable; }
    // The element's accelerator as a hot-character list for Win::PutHot.
    Westring HotList() const;

    Dialog& dialog_;
    int index_;
    int x_, y_;

private:
    friend class Dialog;

    int group_leader_ = 0;
    // On the group leader: the element of the group that last had the
    // focus, or the selected radio button.
    int group_current_ = 0;
    bool focusable_;
    int hot_value_ = 0;
    bool enter_at_first_ = false;
};

namespace qv {
// True for the event types of the mouse.
bool IsMouseEvent(const Event& event);
}  // namespace qv
