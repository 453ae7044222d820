// The menu bar in the main loop: F9, Ctrl-N and Shift-F10 open it, and the
// result of the chosen entry runs in the same turn - a key through the
// loop's dispatch, a command number through the table in
// menu_commands.cpp.
//
// Which entries are enabled follows from what exists: a key result is
// enabled when the loop binds the key (key_bindings.cpp) or the panels take
// it (the list in menu_commands.cpp); a command number when the table has a
// row for it.  So binding a key, or adding a row, enables its entry.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// F9 and Ctrl-N open the menu on the current panel's side; Shift-F10
// reopens the last pull-down and entry.
int open_menu(qv::MainLoop& loop, int key, const _MEVENT& event);

// Whether a menu result has a command to run.
bool menu_result_available(int result);

// Runs a command number of the menu (kbMenuCommand + n); returns the
// repaint the loop must do.
int run_menu_command(qv::MainLoop& loop, int command);
