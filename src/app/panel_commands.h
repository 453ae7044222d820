// Main-loop commands that act on the panels but are not panel keys of
// their own: the style keys, scrolling the current name sideways, putting
// the current entry's path into the command line or the clipboard, and the
// desktop's file window.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;

namespace qv {
class MainLoop;

// Alt-Shift-F1 ... F5: the current panel in the Brief, Full, Wide,
// Brief-Wide or Unix-detail style.
int panel_style(MainLoop& loop, int key, const _MEVENT& event);

// Ctrl-S and Ctrl-D (also Alt-Left / Alt-Right and Left / Right outside
// Brief panels): the command-line cursor moves on a line that holds text;
// on an empty line the current entry's name scrolls one character sideways.
int cursor_left(MainLoop& loop, int key, const _MEVENT& event);
int cursor_right(MainLoop& loop, int key, const _MEVENT& event);

// Ctrl-F: the full path of the current entry (the tree path in a tree
// panel) into the command line; Ctrl-Shift-F: onto the clipboard.
int paste_entry_path(MainLoop& loop, int key, const _MEVENT& event);
int copy_entry_path(MainLoop& loop, int key, const _MEVENT& event);

// Ctrl-Shift-J: the current entry's name onto the clipboard.
int copy_entry_name(MainLoop& loop, int key, const _MEVENT& event);

// Ctrl-Enter and Ctrl-J: unless a letter or digit stands before the
// command-line cursor (then the keys search the command history by that
// prefix), the current entry's name goes into
// the line as CLPaste puts names; Ctrl-Shift-Enter puts it onto the
// clipboard instead.
int entry_name_or_prefix_search(MainLoop& loop, int key, const _MEVENT& event);

// Ctrl-W: the desktop's file window on the current panel's directory (the
// tree path under the cursor in a tree panel); not inside an archive.
int open_file_window(MainLoop& loop, int key, const _MEVENT& event);
}  // namespace qv
