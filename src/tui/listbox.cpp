/*
 * ListBoxBase keeps a cursor, bound to the caller's int, and a top row over count_ items, and it
 * draws through the DrawLine that each item kind supplies. Draw first forces the cursor into range
 * and scrolls so that it is visible. It then repaints every row, or only the rows whose highlight
 * changed. Keys and the mouse move the cursor, seek by a typed prefix or end the dialog, and
 * exit_value_ decides which of these applies.
 */
#include "tui/listbox.h"

#include <algorithm>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/thread.h"
#include "tui/config.h"
#include "tui/dialog.h"

namespace {

// The number of items the cursor moves per wheel notch.
constexpr int WheelStep = 3;

}  // namespace

ListBoxBase::ListBoxBase(Dialog& dialog, int x, int y, int width, int height, int count, int& current,
                         int exit_value)
    : DialogElement(dialog, x, y, true),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      count_(std::max(0, count)),
      current_(current),
      exit_value_(exit_value) {}

ListBoxBase::~ListBoxBase() = default;

int ListBoxBase::RowColour(int item) const {
    bool cursor_row = item == current_ && HasFocus();
    return config.Colours[cursor_row ? qv::MenuHighlightColour : qv::MenuColour];
}

void ListBoxBase::DrawText(int row, const Westring& text, int colour) {
    dialog_.puts_at(x_, y_ + row, text.left(width_).pad(width_), colour);
}

void ListBoxBase::Draw() {
    // An empty list keeps the cursor at 0; otherwise count 5 with current 9 becomes 4.
    current_ = count_ == 0 ? 0 : std::clamp(current_, 0, count_ - 1);
    int line = current_ - top_;
    if (line < 0)
        top_ = current_;
    else if (line >= height_)
        top_ = current_ - height_ + 1;
    top_ = std::max(0, top_);
    int new_line = current_ - top_;

    console->BeginPaint();
    // When the list has not scrolled and no full repaint is pending, only the old cursor row and
    // the new one are redrawn; prev_top_ and prev_line_ record what is on screen for the next
    // call.
    if (top_ == prev_top_ && !full_redraw_) {
        if (prev_line_ >= 0 && prev_line_ < height_ && prev_line_ != new_line)
            DrawLine(prev_line_, top_ + prev_line_, RowColour(top_ + prev_line_));
        DrawLine(new_line, current_, RowColour(current_));
    } else {
        for (int row = 0; row < height_; ++row)
            DrawLine(row, top_ + row, RowColour(top_ + row));
    }
    console->EndPaint();
    prev_top_ = top_;
    prev_line_ = new_line;
    full_redraw_ = false;
}

void ListBoxBase::FocusChange(int gained) {
    // Losing focus drops the seek text and its window; the redraw is needed because the cursor
    // row's colour depends on focus.
    if (!gained)
        ClearSeek();
    Draw();
}

int ListBoxBase::ProcessEvent(Event& event) {
    switch (event.type) {
    case qv::MsgSetCount: {
        int count = std::max(0, event.key);
        // Rows between the old and new counts change between item and blank, so a full repaint is
        // forced when the visible rows reach past either count.
        if (top_ + height_ > count_ || top_ + height_ > count)
            full_redraw_ = true;
        count_ = count;
        Draw();
        return 1;
    }
    case qv::MsgRedraw:
        full_redraw_ = true;
        Draw();
        return 1;
    case Event::KeyPress:
        return ProcessKey(event.key);
    default:
        return qv::IsMouseEvent(event) ? ProcessMouse(event) : 0;
    }
}

// An exit_value_ of 0 or -1 falls back to the dialog's own Enter result.
void ListBoxBase::Accept() { dialog_.SetResult(exit_value_ > 0 ? exit_value_ : dialog_.EnterResult()); }

void ListBoxBase::MoveCurrent(int delta) {
    if (count_ > 0)
        current_ = std::clamp(current_ + delta, 0, count_ - 1);
}

int ListBoxBase::ProcessKey(int key) {
    bool seeking = false;
    int used = 1;
    switch (key) {
    case kbEnter:
        Accept();
        break;
    case kbHome:
        current_ = 0;
        break;
    case kbEnd:
        current_ = std::max(0, count_ - 1);
        top_ = std::max(0, count_ - height_);
        break;
    case kbUp:
        MoveCurrent(-1);
        break;
    case kbDown:
        MoveCurrent(1);
        break;
    case kbPgUp:
        // The cursor and the top row move a page together, keeping the cursor on the same screen
        // row; near the start both are clamped, so height 10, top 3, current 5 gives 0 and 0.
        current_ -= height_;
        top_ -= height_;
        if (current_ < 0 || top_ < 0) {
            current_ = std::max(0, current_);
            top_ = std::max(0, top_);
        }
        break;
    case kbPgDn:
        current_ += height_;
        top_ += height_;
        if (current_ > count_ - 1) {
            current_ = std::max(0, count_ - 1);
            top_ = std::max(0, count_ - height_);
        }
        break;
    default:
        // With exit_value_ -1 every other key, printable ones included, ends the dialog with the
        // key code, so such a list never seeks.
        if (exit_value_ == -1) {
            dialog_.SetResult(key);
        } else if (key >= L' ' && key <= 0xFFFF) {
            seeking = true;
            Seek(static_cast<wchar_t>(key));
        } else {
            used = 0;
        }
        break;
    }
    // Any key other than a seek character ends the current seek, so the next character starts a
    // new prefix.
    if (!seeking)
        ClearSeek();
    if (used)
        Draw();
    return used;
}

bool ListBoxBase::Seek(wchar_t c) {
    // The search starts at the cursor item itself and wraps once round the list. A longer prefix
    // that still fits the current item keeps the cursor where it is. An empty list skips the loop,
    // which also avoids a modulo by zero.
    Westring wanted = seek_ + c;
    int length = wanted.strlen();
    for (int k = 0; k < count_; ++k) {
        int item = (current_ + k) % count_;
        Westring text = SeekString(item);
        if (text.strlen() >= length && text.left(length) == wanted) {
            current_ = item;
            seek_ = wanted;
            ShowSeek();
            return true;
        }
    }
    return false;
}

void ListBoxBase::SetSeekValue(const Westring& text) {
    int length = text.strlen();
    if (length == 0)
        return;
    // Text "abc" sets seek_ to "ab" and then seeks 'c'; if no item starts with "abc", seek_ stays
    // "ab".
    seek_ = text.left(length - 1);
    Seek(text[length - 1]);
    Draw();
}

void ListBoxBase::ShowSeek() {
    seek_window_.reset();
    // The window is two cells wider than the seek text and ends one column inside the dialog's
    // right edge, on its bottom row.
    int width = seek_.strlen() + 2;
    int right = dialog_.X2() - 1;
    seek_window_ = std::make_unique<Win>(right - width + 1, dialog_.Y2(), right, dialog_.Y2(),
                                         dialog_.GetColour(qv::FieldColour));
    seek_window_->puts_at(1, 0, seek_);
}

void ListBoxBase::ClearSeek() {
    seek_ = Westring();
    seek_window_.reset();
}

int ListBoxBase::ProcessMouse(const Event& event) {
    // The rows just above and below the list act as scroll arrows for a left press or drag.
    bool above = MouseCheck(event, width_, 1, x_, y_ - 1);
    bool below = MouseCheck(event, width_, 1, x_, y_ + height_);
    if ((above || below) && (event.type == Event::LeftPress || event.type == Event::LeftDrag)) {
        ClearSeek();
        GetFocus();
        AutoScroll(above ? -1 : 1);
        return 1;
    }
    if (!MouseCheck(event, width_, height_))
        return 0;
    ClearSeek();
    // A click below the last item lands on it, and the max calls below keep the cursor at 0 in an
    // empty list.
    int item = std::min(top_ + event.y - y_, count_ - 1);
    switch (event.type) {
    case Event::Wheel:
        MoveCurrent(event.key > 0 ? -WheelStep : WheelStep);
        break;
    case Event::LeftPress:
        GetFocus();
        current_ = std::max(0, item);
        break;
    case Event::LeftDrag:
        current_ = std::max(0, item);
        break;
    case Event::LeftDoubleClick:
        current_ = std::max(0, item);
        Accept();
        break;
    case Event::LeftRelease:
        current_ = std::max(0, item);
        // Only a list with exit_value_ -1 accepts on release; other lists need a double click or
        // Enter.
        if (exit_value_ == -1)
            Accept();
        break;
    default:
        return 0;
    }
    Draw();
    return 1;
}

void ListBoxBase::AutoScroll(int direction) {
    // Steps until the button is released (any event) or the list ends.
    for (;;) {
        int before = current_;
        // The target is the row just outside the visible rows, so each Draw scrolls by one; for
        // example, top 4 with height 10 going down gives 14.
        int target = direction < 0 ? top_ - 1 : top_ + height_;
        current_ = std::clamp(target, 0, std::max(0, count_ - 1));
        Draw();
        if (current_ == before || CheckEvent())
            return;
        DosSleep(config.ScrollDelay);
        if (CheckEvent())
            return;
    }
}

// ---- Item kinds.

ListBoxString::ListBoxString(Dialog& dialog, int x, int y, int width, int height, const char* const* items,
                             int count, int& current, int exit_value)
    : ListBoxBase(dialog, x, y, width, height, count, current, exit_value), items_(items) {}

Westring ListBoxString::ItemText(int item) const {
    // Rows out of range and null array slots give empty text, which draws blank and never matches
    // a seek.
    return item >= 0 && item < count_ && items_[item] ? Westring(items_[item]) : Westring();
}

void ListBoxString::DrawLine(int row, int item, int colour) { DrawText(row, ItemText(item), colour); }

Westring ListBoxString::SeekString(int item) const { return ItemText(item); }

ListBoxEstring::ListBoxEstring(Dialog& dialog, int x, int y, int width, int height, EstringStore& items,
                               int& current, int exit_value)
    : ListBoxBase(dialog, x, y, width, height, items.Count(), current, exit_value), items_(items) {}

void ListBoxEstring::DrawLine(int row, int item, int colour) { DrawText(row, SeekString(item), colour); }

Westring ListBoxEstring::SeekString(int item) const {
    const EstringStore& items = items_;
    // Rows out of range give empty text; Estring items are converted with MkWestring.
    const Estring* text = item >= 0 && item < count_ ? items[item] : nullptr;
    return text ? MkWestring(*text) : Westring();
}

ListBoxWestring::ListBoxWestring(Dialog& dialog, int x, int y, int width, int height, WestringStore& items,
                                 int& current, int exit_value)
    : ListBoxBase(dialog, x, y, width, height, items.Count(), current, exit_value), items_(items) {}

void ListBoxWestring::DrawLine(int row, int item, int colour) { DrawText(row, SeekString(item), colour); }

Westring ListBoxWestring::SeekString(int item) const {
    const WestringStore& items = items_;
    const Westring* text = item >= 0 && item < count_ ? items[item] : nullptr;
    return text ? *text : Westring();
}
