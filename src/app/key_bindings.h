// The keys of the main loop and the commands they run.  A command returns
// the repaint the loop must do afterwards (RepaintRequest); commands that
// rebuild panels repaint those themselves.
//
// To bind a key: write `int my_command(MainLoop& loop, int key, const
// _MEVENT& event)` and add a row {kbSomeKey, my_command} to the table in
// key_bindings.cpp.  Several keys may share one command; `key` tells them
// apart and `event.shift` holds the modifier state the key came with.
#pragma once

struct _MEVENT;

namespace qv {
class MainLoop;

using KeyCommand = int (*)(MainLoop& loop, int key, const _MEVENT& event);

struct KeyBinding {
    int key;
    KeyCommand command;
};

// The command bound to key, or null.
KeyCommand find_key_command(int key);
}  // namespace qv
