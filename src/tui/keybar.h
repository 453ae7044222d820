// The function-key bar on the bottom row: ten labels that follow the Shift,
// Ctrl and Alt keys held, and clicks on it that deliver function keys.
#pragma once

struct _MEVENT;

namespace qv {
constexpr int KeyBarItems = 10;
constexpr int KeyBarRows = 8;
}  // namespace qv

// The labels by modifier state; row = (Alt ? 1 : 0) + (Ctrl ? 2 : 0) +
// (Shift ? 4 : 0).  Each label starts with its key number.
extern const char* const key_bar_text[qv::KeyBarRows][qv::KeyBarItems];

// The modifier state (ShiftMask | ControlMask | AltMask bits) the key bar
// was last painted for.
extern unsigned key_bar;

namespace qv {
// The row of key_bar_text for a modifier state.
int key_bar_row(unsigned state);
}  // namespace qv

// Paints the ten labels on the last screen row: items of W/10 cells in the
// Menu Bar colour, their numbers and the cell before each item in the
// Command Line colour.  A label that runs into the next item is overwritten
// by it.
void puts_bar(const char* const labels[qv::KeyBarItems]);

namespace qv {
// The item (0-9) under column x of a screen `cols` wide; the cell before an
// item counts for that item.
int key_bar_item(int x, int cols);
}  // namespace qv

// The function key a click at the mouse record delivers: the right button
// gives Alt-F(n); otherwise the event's modifiers choose the Alt, Shift or
// Ctrl variant, none giving plain F(n).
int key_bar_value(const _MEVENT& mouse);
