// The filter of a panel, edited in a dialog (menu Left / Right, Filter).
#pragma once

// Edits panel_base[side].filter: Enter takes a mask that parses (an empty
// field means "*"), and refuses one with a syntax error in a message, the
// dialog staying open; Esc leaves the filter alone.  True when the filter
// was set; the caller reads the panel again.
bool edit_filter(int side);
