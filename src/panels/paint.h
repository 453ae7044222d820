// Painting a panel: its entry rows in the style's columns, the frame lines
// with their joins, the status line and the cursor bar.
#pragma once

#include "console/screencell.h"
#include "panels/panel.h"

namespace qv {
// Set while Scroll Lock is on: the cursor then stays in the middle of the
// page and the page scrolls under it.  The input layer keeps it.
extern bool scroll_lock;

// The style value the tree's pop-up window paints its rows with: tree rows
// whose names have 70 columns less 2 per level.
constexpr int StyleTreePopup = 6;

// The cells of entry `index` for a field of `width` columns in `style`:
// in Brief and Brief-Wide the name alone, in the other styles the whole
// row of columns.  colour < 0 gives the entry its own colour; name_shift
// scrolls a long name (the cursor entry only).
CellString entry_cells(PANEL& panel, int index, int colour, int name_shift, int style, int width);
}  // namespace qv

// Paints entry `index` in its page slot (nothing when it is off the page).
void print_entry(PANEL& panel, int index, int colour = -1, int name_shift = 0);

// Shortens a name to width cells; the last cell kept of its front shows
// the cut.  With KeepExtVisible a short extension stays visible.
void compact_name(CellString& cells, int width);

// Paints the whole panel (when it is shown).
void paint_panel(PANEL* panel);

// Draws (on) or removes the cursor bar of a panel and repaints its status
// line.
void show_cursor(PANEL* panels, int side, bool on);

// Moves the cursor by delta entries; a move one row past the page scrolls
// by one row, a longer one repaints the page.
void move_cursor(PANEL* panel, int delta);

// Paints the status line under the entries.
void print_status(PANEL* panel);

// Paints the top frame line with the panel's title; current highlights it.
void topline(PANEL* panel, bool current);

namespace qv {
// The screen column of a panel's left frame.
int panel_left_column(const PANEL& panel);
}  // namespace qv
