// Setting the panels up and changing how they show: the start-up of both
// panels, their windows, the sort and style commands, and the settings
// they leave in the configuration.
#pragma once

#include "core/westring.h"
#include "panels/panel.h"
#include "tui/config.h"

// Sets one panel up from the side's settings (sort, style, type, filter,
// showing): reads it once as a file list so that it has entries whatever
// it shows, and builds and paints its window when it is visible.  The
// panel's path must be set.
void init_panel(PANEL* panel, int side);

// Builds the framed window of the panel's half of the screen (rows 0 to
// the entry rows + 3) and paints the panel in it.
void make_panel(PANEL* panel, int side);
// Removes the panel's window; the screen under it comes back.
void remove_panel(PANEL* panel);

// Stores the sort in the panel and its side's setting and, unless the
// panel shows the tree, sorts it again with the cursor kept on the same
// name (the unsorted orders read the directory again) and repaints it.
void set_sort(PANEL* panel, int sort);

// Sorts the listing again, the cursor staying on the name it was on.
void resort_keeping_cursor(PANEL& panel);

namespace qv {
// The sort commands' reversal: 0..4 become 5..9 and back.
int reversed_sort(int sort);

// Shows the panel in another style; to and from the tree the panel is
// read again.
void set_style(PANEL* panel, int style);

// Start-up of both panels: each on its directory from the command line
// (empty when none was given), else the saved Left / Right directory, else
// the working directory; then the current panel is the one StartupSide
// names and it gets its cursor.
void init_panels(const Westring& left_dir, const Westring& right_dir);

// Repaints both visible panels, building a window that is missing.
void paint_panels();

// Ctrl-F3 ... Ctrl-F8 without Shift: sort the current panel by name,
// extension, time, size, not at all, or reverse its order.  Returns
// whether the key was one of them.
bool panel_sort_key(int key);

// Puts the panels' state into the configuration before it is saved:
// showing, style, type, filter and sort of each side.
void store_panel_settings(Config& cfg);
}  // namespace qv
