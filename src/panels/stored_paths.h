// Stored directories: ten slots (config.dirstore, saved as d0..d9), filled
// with Ctrl-Shift+digit or in the Stored Paths window (Alt-F5) and entered
// with Ctrl+digit or from the window.
#pragma once

#include "core/westring.h"
#include "panels/panel.h"

// The line for slot in a window width cells wide: "3 - /some/path" with the
// path shortened to width - 6 (the list's line is two cells narrower than
// the window), or "3 - Empty".
Westring sp_line(int slot, int width);

namespace qv {
// Changes the panel to the directory in slot and repaints it: 1 done, 0
// the slot is empty, -1 the directory cannot be entered (message is shown
// with the path).
int enter_stored_path(PANEL& panel, int slot, const wchar_t* message);

// Stores the panel's directory in slot.
void store_path(const PANEL& panel, int slot);
}  // namespace qv

// The Stored Paths window: digits or Enter enter a slot, Ins stores the
// panel's directory in the selected slot, Del empties it, Esc leaves.
// Returns whether the panel changed directory.
bool storepop(PANEL* panel);
