// The " Directory Tree " pop-up: the user picks a directory of the tree
// with the cursor or by typing the beginning of its name.
#pragma once

#include "core/westring.h"

struct PANEL;

// Shows the tree of the panel's file system in a window width columns
// wide, positioned on the panel's directory.  0 with the chosen
// directory's full path in chosen; -1 when cancelled or when there is no
// tree to show.
int tree_popup(PANEL& panel, Westring& chosen, int width);

// The "F10-Tree" buttons of the copy, move and link dialogs: the pop-up
// (half the screen wide) on panel's tree puts the chosen directory in
// front of target's last name (a target ending in "/" keeps none).  False
// when cancelled.
bool pick_directory_from_tree(PANEL& panel, Westring& target);
