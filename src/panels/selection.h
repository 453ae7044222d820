// Tagging: one entry, groups by mask, all entries, and restoring the tags
// a multi-file command took away.
#pragma once

#include "core/westring.h"
#include "panels/panel.h"

namespace qv {
// Tag modes.
constexpr int TagOn = 1;
constexpr int TagOff = -1;
constexpr int TagToggle = 0;
}  // namespace qv

// "descript.ion" and the other names group selection never takes.
bool reserved_file(const wchar_t* name);

// Tags (1), untags (-1) or toggles (0) entry index, keeping the tagged
// count and bytes, and repaints it when it is on the page.  Only in a file
// list that is not a tree, and never "..".  Returns whether it changed.
bool tag(PANEL* panel, int index, int mode);

namespace qv {
// Group operations take directories when the TagDirs setting and the Shift
// key differ, and always when untagging.
bool group_takes_directories(int mode, bool shift);

// Tags (1) or untags (-1) every entry that matches mask, skipping
// directories unless taken and reserved files when tagging.  The mask must
// parse.  Returns the number of entries changed; repaints the panel.
int tag_matching(PANEL* panel, const Westring& mask, int mode, bool directories);
}  // namespace qv

// Select Group (1) and Unselect Group (-1): asks for the mask, offering
// mask, which becomes the one the user accepted.  Returns false when the
// user cancelled.
bool wild_tag(PANEL* panel, int mode, bool shift, Westring& mask);

// Tags all (1), untags all (-1) or inverts (0).
void tag_all(PANEL* panel, int mode, bool shift);

// Sets every tag back to the entry's was-tagged flag.
void restore_selection(PANEL* panel);

namespace qv {
// The next (direction 1) or previous (-1) tagged entry from the cursor;
// the cursor moves there.  False when there is none.
bool goto_tagged(PANEL* panel, int direction);
}  // namespace qv
