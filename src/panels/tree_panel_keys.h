// The keys of a panel in the tree style besides cursor movement: Enter
// takes the other panel to the node's directory, Grey + and - open and
// close the node, Ctrl-Grey + and - the whole branch, Alt-Up and Alt-Down
// step between nodes of the same depth, Ctrl-R scans the tree again.
#pragma once

struct PANEL;
struct TREENODE;

// False when key is not one of them.
bool tree_panel_key(PANEL& panel, int key);

// The row of the previous (direction < 0) or next node of the same depth
// as the current row's, not passing a shallower node; -1 when none.
int same_depth_row(const PANEL& panel, int direction);

// Opens or closes node (with everything below when branch is set) and
// rebuilds the rows with the cursor kept on it.
void expand_tree_node(PANEL& panel, TREENODE* node, bool expanded, bool branch);
