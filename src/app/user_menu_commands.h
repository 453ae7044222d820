// The user menu in the main loop: F2 and Shift-F2 (bound in
// key_bindings.cpp) and the menu bar's "Edit User Menu" (menu_commands.cpp).
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// F2: the menu file of the panel's directory or a parent, else the main
// one; Shift-F2: the main one.
int open_user_menu(qv::MainLoop& loop, int key, const _MEVENT& event);

// The main menu file in the internal editor; a user who has none gets a
// copy of the example menu to start from.
int edit_user_menu(qv::MainLoop& loop, int side, int value);
