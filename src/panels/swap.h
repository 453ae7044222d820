// Exchanging the two panels, and building a panel's window.
#pragma once

#include "panels/panel.h"

// Exchanges everything the two panels hold (directory, listing, cursor,
// settings, caches, archive, position stacks); each side's screen window
// stays where it is, so the current panel stays on its side of the screen.
// Visible panels are repainted.
void swap_panels();

// Builds the framed window of a visible panel on its half of the screen
// and paints the panel; removes the window of a hidden one.
void make_panel(PANEL* panel);
