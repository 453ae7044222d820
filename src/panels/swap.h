// Exchanging the two panels.
#pragma once

#include "panels/panel.h"

// Exchanges the panels' states (PanelState: directory, listing, cursor,
// settings, caches, archive, position stack); each side's screen window
// stays where it is, so the current panel stays on its side of the screen.
// Visible panels are repainted.
void swap_panels();

namespace qv {
// Builds and paints the window of a visible panel; removes that of a
// hidden one (the screen under it comes back).
void show_panel_window(PANEL& panel);
}  // namespace qv
