// List boxes: a scrolling list of items with a cursor, seek-by-typing and
// mouse auto-scroll.  ListBoxBase does the work; the kinds below supply the
// items (other layers derive their own, e.g. the entry list of a panel).
#pragma once

#include <memory>

#include "core/stringcollections.h"
#include "tui/element.h"
#include "tui/win.h"

class ListBoxBase : public DialogElement {
public:
    // exit_value > 0: Enter ends the dialog with it; -1: every key the list
    // does not use ends the dialog with that key (a left release accepts);
    // otherwise typed characters seek.
    ListBoxBase(Dialog& dialog, int x, int y, int width, int height, int count, int& current, int exit_value);
    ~ListBoxBase() override;

    int GetElementType() const override { return qv::ListBoxElement; }
    // Keys, mouse, and the messages MsgSetCount (new count in the key) and
    // MsgRedraw.
    int ProcessEvent(Event& event) override;
    void FocusChange(int gained) override;
    void Draw() override;

    // Draws item (or a blank row past the end) on row (relative to the
    // list) in colour.
    virtual void DrawLine(int row, int item, int colour) = 0;
    // The text typed characters are matched against (case-insensitively,
    // as a prefix); empty never matches.
    virtual Westring SeekString(int item) const { return Westring(); }

    // Seeks as if all but the last character had been typed before and the
    // last one is typed now.
    void SetSeekValue(const Westring& text);
    const Westring& SeekText() const { return seek_; }

    int ItemCount() const { return count_; }
    int Top() const { return top_; }
    int Current() const { return current_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    // Writes text cut or padded to the list width on row.
    void DrawText(int row, const Westring& text, int colour);
    // Menu Highlight for the cursor row of a focused list, Menu otherwise.
    int RowColour(int item) const;

    int width_;
    int height_;
    int count_;
    int top_ = 0;
    int& current_;
    int exit_value_;

private:
    int ProcessKey(int key);
    int ProcessMouse(const Event& event);
    bool Seek(wchar_t c);
    void ShowSeek();
    void ClearSeek();
    void Accept();
    void AutoScroll(int direction);
    void MoveCurrent(int delta);

    int prev_top_ = -1;
    int prev_line_ = -1;
    bool full_redraw_ = true;
    std::unique_ptr<Win> seek_window_;
    Westring seek_;
};

// Items from an array of UTF-8 strings.
class ListBoxString : public ListBoxBase {
public:
    ListBoxString(Dialog& dialog, int x, int y, int width, int height, const char* const* items, int count,
                  int& current, int exit_value);

    void DrawLine(int row, int item, int colour) override;
    Westring SeekString(int item) const override;

protected:
    Westring ItemText(int item) const;

    const char* const* items_;
};

// Items from a store of 8-bit strings in the text code page.
class ListBoxEstring : public ListBoxBase {
public:
    ListBoxEstring(Dialog& dialog, int x, int y, int width, int height, EstringStore& items, int& current,
                   int exit_value);

    void DrawLine(int row, int item, int colour) override;
    Westring SeekString(int item) const override;

private:
    EstringStore& items_;
};

// Items from a store of wide strings.
class ListBoxWestring : public ListBoxBase {
public:
    ListBoxWestring(Dialog& dialog, int x, int y, int width, int height, WestringStore& items, int& current,
                    int exit_value);

    void DrawLine(int row, int item, int colour) override;
    Westring SeekString(int item) const override;

private:
    WestringStore& items_;
};
