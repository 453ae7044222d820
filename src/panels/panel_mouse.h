// The mouse over the panels: clicks put the cursor on an entry, a double
// click enters it, the right button tags, the frame rows scroll and the
// wheel moves the cursor.
#pragma once

#include "panels/panel_keys.h"

struct _MEVENT;

// One mouse event of the main loop (getkey returned kbMouse).  Events off
// the panels (the command line, the key bar) are not consumed.
PanelKeyResult panel_mouse(_MEVENT& event);

// The entry index under screen cell (x, y) of panel side, or -1.
int entry_at(int side, int x, int y);
