/*
 * Edits a caller-owned Westring in place as a one-line dialog field. ProcessEvent routes keys
 * through ProcessKey and EditKey, and mouse events through ProcessMouse; for any event used, it
 * then clamps the cursor and calls Changed. Editing funnels into InsertText and DeleteRange, which
 * keep the text within max_length_. While selecting_ is set, the selection runs between anchor_
 * and cursor_. Draw recomputes scroll_ from cursor_ before painting, and the history drop-down
 * writes the chosen entry back into the value.
 */
#include "tui/stringfield.h"

#include <algorithm>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "tui/clipboard.h"
#include "tui/dialog.h"
#include "tui/fieldhistory.h"
#include "tui/wordchars.h"

using namespace qv;

namespace {

// Used as the limit when max_length is negative.
constexpr int UnlimitedLength = 32767;
// The arrow drawn in the column right after the field when the field has a history.
constexpr wchar_t HistoryArrow = 0x2193;
constexpr int VisibleHistoryEntries = 6;

// Keys that extend the selection instead of ending it.
bool IsShiftMovement(int key) {
    switch (key) {
    case kbShiftHome:
    case kbShiftEnd:
    case kbShiftLeft:
    case kbShiftRight:
    case kbCtrlShiftLeft:
    case kbCtrlShiftRight:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The cursor starts after the text. While replace_on_first_key_ is set, the first typed or pasted
// text replaces the whole value.
StringField::StringField(Dialog& dialog, int x, int y, Westring& value, int width, int max_length,
                         int history)
    : DialogElement(dialog, x, y, true),
      value_(value),
      width_(std::max(1, width)),
      max_length_(max_length < 0 ? UnlimitedLength : max_length),
      cursor_(value.strlen()),
      history_(history) {}

int StringField::SelectionStart() const { return std::min(anchor_, cursor_); }

int StringField::SelectionEnd() const { return std::max(anchor_, cursor_); }

bool StringField::HasHistory() const { return field_history(history_) != nullptr; }

int StringField::ProcessEvent(Event& event) {
    int used = event.type == Event::KeyPress ? ProcessKey(event.key) : ProcessMouse(event);
    if (used) {
        // A paste or a history entry can change the length, so after every used event the cursor
        // is pulled back into 0..Length().
        cursor_ = std::clamp(cursor_, 0, Length());
        Changed();
    }
    return used;
}

int StringField::ProcessKey(int key) {
    // The cursor before the key becomes the anchor when a shift movement starts a selection.
    int old_cursor = cursor_;
    bool used = EditKey(key, old_cursor);
    // Any key, used or not, clears the replace state, so only the very first key can replace the
    // value.
    replace_on_first_key_ = false;
    if (!used)
        return 0;
    if (IsShiftMovement(key))
        FollowCursor(old_cursor);
    else if (key != kbCtrlC && key != kbCtrlIns)
        EndSelection();
    return 1;
}

bool StringField::EditKey(int key, int old_cursor) {
    if (quote_next_) {
        quote_next_ = false;
        // After Ctrl-Q, any non-extended key, control characters included, is inserted as it is.
        // An extended key falls through to normal handling.
        if (key < kbExtended) {
            InsertChar(static_cast<wchar_t>(key));
            return true;
        }
    }
    int length = Length();
    switch (key) {
    case kbCtrlQ:
        quote_next_ = true;
        return true;
    case kbBackspace:
        // When there is a selection, Backspace and Del remove it instead of one character.
        if (!DeleteSelection() && cursor_ > 0) {
            DeleteRange(cursor_ - 1, cursor_);
            --cursor_;
        }
        return true;
    case kbDel:
        if (!DeleteSelection() && cursor_ < length)
            DeleteRange(cursor_, cursor_ + 1);
        return true;
    case kbHome:
    case kbShiftHome:
        cursor_ = 0;
        return true;
    case kbEnd:
    case kbShiftEnd:
        cursor_ = length;
        return true;
    case kbLeft:
    case kbShiftLeft:
        if (cursor_ > 0)
            --cursor_;
        return true;
    case kbRight:
    case kbShiftRight:
        if (cursor_ < length)
            ++cursor_;
        return true;
    case kbCtrlLeft:
    case kbCtrlShiftLeft:
        cursor_ = WordLeftFrom(cursor_);
        return true;
    case kbCtrlBackspace: {
        int start = WordLeftFrom(cursor_);
        // Ctrl-Backspace removes from the start of the word up to the cursor, which has not moved
        // since ProcessKey read it.
        DeleteRange(start, old_cursor);
        cursor_ = start;
        return true;
    }
    case kbCtrlRight:
    case kbCtrlShiftRight:
        cursor_ = WordRightFrom(cursor_);
        return true;
    case kbCtrlDel:
        // Ctrl-Del leaves the cursor where it is and removes text up to the next word position.
        DeleteRange(cursor_, WordRightFrom(cursor_));
        return true;
    case kbCtrlC:
    case kbCtrlIns:
        CopySelection();
        return true;
    case kbCtrlX:
    case kbShiftDel:
        CopySelection();
        DeleteSelection();
        return true;
    case kbCtrlV:
    case kbShiftIns:
        Paste();
        return true;
    case kbAltDown:
        // Without a history, Alt-Down is left unused so the dialog may handle it.
        if (!HasHistory())
            return false;
        OpenHistory();
        return true;
    default:
        break;
    }
    // Only characters from space up to 0xFFFF that AcceptsChar admits are typed; any other key is
    // left unused.
    if (key < L' ' || key > 0xFFFF || !AcceptsChar(key))
        return false;
    InsertChar(static_cast<wchar_t>(key));
    return true;
}

void StringField::InsertChar(wchar_t c) {
    wchar_t text[2] = {c, 0};
    InsertText(text);
}

void StringField::InsertText(const Westring& text) {
    // The first text after construction replaces the whole value. If that text is longer than
    // max_length_, it is dropped instead.
    if (replace_on_first_key_) {
        replace_on_first_key_ = false;
        if (text.strlen() > max_length_)
            return;
        value_ = text;
        cursor_ = text.strlen();
        EndSelection();
        return;
    }
    int from = selecting_ ? SelectionStart() : cursor_;
    int to = selecting_ ? SelectionEnd() : cursor_;
    // This is the length once the selection is removed. Example: 10 characters with 3 selected and
    // a maximum of 10 leaves 7; adding 1 character fits, adding 4 does not.
    int length = Length() - (to - from);
    if (length + text.strlen() > max_length_) {
        // A typed character that does not fit still removes the selection.
        if (text.strlen() == 1)
            DeleteSelection();
        return;
    }
    // Replaces the selection or inserts at the cursor. The cursor ends just after the new text.
    value_ = value_.left(from) + text + value_.mid(to);
    cursor_ = from + text.strlen();
    EndSelection();
}

void StringField::DeleteRange(int from, int to) {
    if (to <= from)
        return;
    value_ = value_.left(from) + value_.mid(to);
}

bool StringField::DeleteSelection() {
    if (!selecting_)
        return false;
    int from = SelectionStart();
    DeleteRange(from, SelectionEnd());
    cursor_ = from;
    EndSelection();
    return true;
}

int StringField::WordLeftFrom(int position) const {
    // First skips non-word characters to the left, then the word before them, landing on that
    // word's first character. Example: in "ab cd", starting from 5 returns 3, and starting from 3
    // returns 0.
    while (position > 0 && !iswordchar(value_[position - 1]))
        --position;
    while (position > 0 && iswordchar(value_[position - 1]))
        --position;
    return position;
}

int StringField::WordRightFrom(int position) const {
    if (position >= Length())
        return position;
    // WordRight gives the distance to the next word position within the rest of the text.
    return position + WordRight(value_.mid(position));
}

// Starts a selection anchored at the old cursor if none is active. A selection that shrinks to
// nothing is ended.
void StringField::FollowCursor(int anchor_if_new) {
    if (!selecting_) {
        selecting_ = true;
        anchor_ = anchor_if_new;
    }
    if (anchor_ == cursor_)
        EndSelection();
}

void StringField::CopySelection() {
    if (selecting_)
        putclipline(value_.mid(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void StringField::Paste() {
    Westring text = getclipline();
    if (!text.empty())
        InsertText(text);
}

int StringField::ProcessMouse(const Event& event) {
    bool on_field = MouseCheck(event, width_, 1);
    // A left click in the column after the field opens the history when the field has one.
    if (event.type == Event::LeftPress && !on_field && HasHistory() &&
        MouseCheck(event, 1, 1, x_ + width_, y_)) {
        GetFocus();
        OpenHistory();
        return 1;
    }
    // Positions left or right of the field clamp to column 0 or width_, so a drag past an edge
    // stops at the visible text's ends.
    int column = std::clamp(event.x - x_, 0, width_);
    switch (event.type) {
    case Event::LeftPress:
    case Event::LeftDoubleClick:
        if (!on_field)
            return 0;
        GetFocus();
        EndSelection();
        replace_on_first_key_ = false;
        cursor_ = std::min(column + scroll_, Length());
        anchor_ = cursor_;
        mouse_held_ = true;
        return 1;
    case Event::LeftDrag:
    case Event::LeftRelease:
        // A drag or release off the field still counts while a press that started on it is held
        // and the field has the focus.
        if (!on_field && !(mouse_held_ && HasFocus()))
            return 0;
        cursor_ = std::min(column + scroll_, Length());
        // Without the focus, the cursor moves but no selection is made.
        if (HasFocus())
            selecting_ = anchor_ != cursor_;
        if (event.type == Event::LeftRelease)
            mouse_held_ = false;
        return 1;
    default:
        return 0;
    }
}

void StringField::FocusChange(int gained) {
    if (!gained) {
        EndSelection();
        mouse_held_ = false;
    }
    Draw();
}

void StringField::Draw() {
    int length = Length();
    // Draw clamps cursor_ and scroll_ itself, since value_ belongs to the caller and may have
    // changed.
    cursor_ = std::clamp(cursor_, 0, length);
    scroll_ = std::clamp(scroll_, 0, cursor_);
    int limit = ScrollLimit();
    // Scrolls so the cursor stays within ScrollLimit columns. Example: width 10, cursor 15 and
    // scroll 0 give scroll_ 6, which puts the cursor in the last column. A cursor at the end that
    // sits on scroll_ also scrolls back to show text.
    if (cursor_ - scroll_ >= limit || (cursor_ == scroll_ && cursor_ == length && length > 0))
        scroll_ = std::max(0, cursor_ - limit + 1);

    bool focused = HasFocus();
    int colour = dialog_.GetColour(FieldColour);
    CellString cells;
    for (int column = 0; column < width_; ++column) {
        int at = scroll_ + column;
        wchar_t c = at < length ? value_[at] : L' ';
        // Selection highlighting shows only while the field is focused; selected cells get swapped
        // colours.
        bool selected = focused && selecting_ && at >= SelectionStart() && at < SelectionEnd();
        cells += ScreenCell(c, selected ? SwapColours(colour) : colour);
    }
    console->BeginPaint();
    dialog_.putcs_at(x_, y_, cells);
    if (HasHistory())
        dialog_.puts_at(x_ + width_, y_, String(HistoryArrow, 1), dialog_.GetColour(NormalColour));
    if (focused) {
        console->SetCursorPos(dialog_.OriginX() + x_ + cursor_ - scroll_, dialog_.OriginY() + y_);
        console->SetCursorType(15);
    }
    console->EndPaint();
}

// Empty values are not added to the history.
void StringField::SaveToHistory() {
    if (!value_.empty())
        AddFieldHist(value_, history_);
}

void StringField::OpenHistory() {
    WestringStore* history = field_history(history_);
    if (!history)
        return;
    int left = dialog_.OriginX() + x_ - 1;
    int top = dialog_.OriginY() + y_ + 1;
    Dialog drop(std::max(0, left), top, dialog_.OriginX() + x_ + width_, top + VisibleHistoryEntries + 1,
                dialog_.GetColour(NormalColour));
    // The list starts on the last entry. chosen is checked against Count() before it is used.
    int chosen = std::max(0, history->Count() - 1);
    drop.AddListBox(0, 0, 1, width_, VisibleHistoryEntries, *history, chosen, 0);
    if (drop.Process() == DialogEnter && chosen >= 0 && chosen < history->Count()) {
        // On Enter, the entry replaces the value and the cursor moves to its end.
        value_ = *static_cast<const WestringStore&>(*history)[chosen];
        cursor_ = Length();
        EndSelection();
    }
}
