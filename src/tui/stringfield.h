// StringField: a one-line text field editing the caller's Westring, with
// selection, clipboard, horizontal scrolling, quoting of control characters
// (Ctrl-Q) and an optional history drop-down (Alt-Down or a click on the
// arrow after the field).
#pragma once

#include "tui/element.h"

class StringField : public DialogElement {
public:
    // max_length < 0: 32767.  history: an index of Dialog::FieldHistory, or
    // anything else for none.
    StringField(Dialog& dialog, int x, int y, Westring& value, int width, int max_length, int history);

    int GetElementType() const override { return qv::StringFieldElement; }
    int ProcessEvent(Event& event) override;
    void FocusChange(int gained) override;
    void Draw() override;
    void SaveToHistory() override;
    bool ShowsCursor() const override { return true; }

    int Cursor() const { return cursor_; }
    bool HasSelection() const { return selecting_; }
    int SelectionStart() const;
    int SelectionEnd() const;

protected:
    // Whether a typed character may enter the field (not consumed when not).
    virtual bool AcceptsChar(int key) const { return true; }
    // Called after every event the field used.
    virtual void Changed() {}
    // Columns the cursor may reach before the text scrolls.
    virtual int ScrollLimit() const { return width_; }

    Westring& value_;
    int width_;

private:
    int ProcessKey(int key);
    int ProcessMouse(const Event& event);
    bool EditKey(int key, int old_cursor);
    void InsertChar(wchar_t c);
    void InsertText(const Westring& text);
    void DeleteRange(int from, int to);
    bool DeleteSelection();
    int WordLeftFrom(int position) const;
    int WordRightFrom(int position) const;
    void CopySelection();
    void Paste();
    void OpenHistory();
    void EndSelection() { selecting_ = false; }
    void FollowCursor(int anchor_if_new);
    int Length() const { return value_.strlen(); }
    bool HasHistory() const;

    int max_length_;
    int cursor_ = 0;
    int scroll_ = 0;
    bool quote_next_ = false;
    bool replace_on_first_key_ = true;
    // The selection is [min(anchor, cursor), max(anchor, cursor)).
    bool selecting_ = false;
    int anchor_ = 0;
    bool mouse_held_ = false;
    int history_;
};
