/*
 * Keeps the line as one Westring plus a cached length_ that every edit adjusts by the count it
 * adds or removes, so length_ stays equal to text_.strlen(). set_text cuts text to MaxLength,
 * while insert refuses instead of cutting. The cursor ranges over 0..length_ inclusive. Edits
 * never touch scroll_, so scroll_into_view must run before visible_text after any edit.
 */
#include "app/cmdline.h"

#include <algorithm>

#include "core/strutil.h"
#include "tui/wordchars.h"

namespace qv {

void CommandLine::set_text(const Westring& text) {
    text_ = text.left(MaxLength);
    length_ = text_.strlen();
    cursor_ = length_;
    scroll_ = 0;
}

bool CommandLine::insert(wchar_t c) {
    const wchar_t s[] = {c, 0};
    return insert(Westring(s));
}

bool CommandLine::insert(const Westring& s) {
    const int n = s.strlen();
    if (length_ + n > MaxLength)
        return false;
    text_ = text_.left(cursor_) + s + text_.mid(cursor_);
    length_ += n;
    cursor_ += n;
    return true;
}

void CommandLine::erase(int from, int to) {
    if (from >= to)
        return;
    text_ = text_.left(from) + text_.mid(to);
    length_ -= to - from;
    cursor_ = from;
}

void CommandLine::backspace() {
    if (cursor_ > 0)
        erase(cursor_ - 1, cursor_);
}

void CommandLine::delete_char() {
    if (cursor_ < length_)
        erase(cursor_, cursor_ + 1);
}

void CommandLine::delete_word_left() { erase(word_left_position(), cursor_); }

void CommandLine::delete_word_right() { erase(cursor_, word_right_position(false)); }

void CommandLine::left() {
    if (cursor_ > 0)
        --cursor_;
}

void CommandLine::right() {
    if (cursor_ < length_)
        ++cursor_;
}

void CommandLine::word_left() { cursor_ = word_left_position(); }

void CommandLine::word_right(bool brief) { cursor_ = word_right_position(brief); }

// Skips separators, then the word itself. With "ls foo" and the cursor at 6, i stops at 3, the
// start of "foo".
int CommandLine::word_left_position() const {
    int i = cursor_;
    while (i > 0 && !iswordchar(text_[i - 1]))
        --i;
    while (i > 0 && iswordchar(text_[i - 1]))
        --i;
    return i;
}

int CommandLine::word_right_position(bool brief) const {
    return cursor_ + WordRight(text_.c_str() + cursor_, length_ - cursor_, brief);
}

// Worked example: length 100, width 30, scroll 0, cursor 100 gives min(0, 60) = 0, then 100 > 29,
// so scroll becomes 71. The cursor shows in the last cell, and 29 characters show before it.
void CommandLine::scroll_into_view(int width) {
    width = std::max(width, 1);
    if (cursor_ < scroll_)
        scroll_ = cursor_;
    // Never leave a scrolled line showing only a short tail...
    scroll_ = std::min(scroll_, std::max(0, length_ - MinVisibleWhenScrolled));
    // ...but the cursor cell must be on screen, whatever that costs.
    if (cursor_ - scroll_ > width - 1)
        scroll_ = cursor_ - (width - 1);
}

Westring CommandLine::visible_text(int width) const {
    // An empty line, or a scroll at or past its end, shows nothing.
    if (width <= 0 || scroll_ >= length_)
        return Westring();
    return text_.mid(scroll_, width);
}

}  // namespace qv

bool CLPaste(qv::CommandLine& line, const Westring& name, wchar_t cmd_char) {
    Westring word = QuoteName(name);
    const int n = word.strlen();
    // An empty quoted word still gets the trailing blank, and a name ending in "/" gets none so a
    // path can be continued.
    if (n == 0 || word[n - 1] != L'/')
        word += L' ';
    if (cmd_char != 0) {
        const wchar_t one[] = {cmd_char, 0};
        const wchar_t two[] = {cmd_char, cmd_char, 0};
        word.gsubst(Westring(one), Westring(two));
    }
    return line.insert(word);
}
