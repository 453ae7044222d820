// The command line under the panels: the text being typed, its cursor and
// its horizontal scroll.  Painting it is the main loop's job
// (paint_command_line); this class only edits.
#pragma once

#include "core/westring.h"

namespace qv {
class CommandLine {
public:
    // Longest line; typing or pasting more is refused.
    static constexpr int MaxLength = 511;
    // Once the line is scrolled, at least this many characters stay visible.
    static constexpr int MinVisibleWhenScrolled = 40;

    const Westring& text() const { return text_; }
    int length() const { return length_; }
    bool empty() const { return length_ == 0; }
    int cursor() const { return cursor_; }
    int scroll() const { return scroll_; }

    // Replaces the whole line; the cursor goes to its end.
    void set_text(const Westring& text);
    void clear() { set_text(Westring()); }

    // Insert at the cursor and move past what was inserted.  Both refuse
    // (and return false) when the line would grow beyond MaxLength.
    bool insert(wchar_t c);
    bool insert(const Westring& s);

    void backspace();         // delete the character before the cursor
    void delete_char();       // delete the character at the cursor
    void delete_word_left();  // back over non-word, then word characters
    // Up to the start of the next word, whatever BriefWordRight says:
    // a deleted word takes its trailing blanks along.
    void delete_word_right();

    void left();
    void right();
    void home() { cursor_ = 0; }
    void end() { cursor_ = length_; }
    void word_left();             // to the start of the previous word
    void word_right(bool brief);  // by WordRight; nothing at the end

    // Adjusts the scroll for a text area of `width` cells: the cursor cell
    // stays inside it, and a scrolled line keeps MinVisibleWhenScrolled
    // characters in view.
    void scroll_into_view(int width);
    // The characters shown in a text area of `width` cells.
    Westring visible_text(int width) const;

private:
    int word_left_position() const;
    int word_right_position(bool brief) const;
    void erase(int from, int to);

    Westring text_;
    int length_ = 0;
    int cursor_ = 0;
    int scroll_ = 0;
};
}  // namespace qv

// `CLPaste`: puts `name` into the line at the cursor as one shell word:
// quoted as a file name, followed by a blank unless it ends in "/", with the
// command character `cmd_char` doubled so that no substitution happens.
// Refused (false) when the line would grow beyond CommandLine::MaxLength.
bool CLPaste(qv::CommandLine& line, const Westring& name, wchar_t cmd_char);
