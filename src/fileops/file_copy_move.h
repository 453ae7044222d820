// The copy and move commands: F5 and F6 on the tagged entries or the entry
// under the cursor, Shift-F5 and Shift-F6 with the target defaulting to
// the entry's own name.
#pragma once

#include "core/westring.h"

struct PANEL;

// flags bits.
enum : int {
    CopyMoveMove = 1,     // move (or rename) instead of copying
    CopyMoveOwnName = 2,  // the target defaults to the entry's own name
};

// Runs the command on panel_base[panel_index] with the other panel as the
// default destination.  A target given skips the dialog.  0 when the
// command ran to its end (whatever it could do), -1 when the user
// cancelled it.  Both panels are re-read afterwards.
int file_copy_move(int panel_index, int flags, const Westring* target = nullptr);
int file_copy_move(PANEL* source, PANEL* other, int flags, const Westring* target = nullptr);
