// Filling a panel with the listing of its directory (or archive level).
#pragma once

#include "panels/panel.h"

// Lists the panel's path: drops what the Hidden setting and the filter
// exclude, adds the parent entry "..", sorts, and on a re-read of the same
// directory keeps the tags and the cursor's name.  A panel that is hidden
// or shows information is only marked for reading.  An unreadable
// directory shows the system's message and lands in its parent; a vanished
// one lists only ".."; other failures leave the panel empty with its read
// error set.
void read_panel(PANEL* panel);

// Puts the cursor on the entry of exactly that name, scrolling as little
// as needed; without one it only keeps the cursor within the page.
void goto_fname(PANEL* panel, const wchar_t* name);

// Goes to the parent directory with the cursor on the directory left;
// nothing in "/".
void up_dir(PANEL* panel);
