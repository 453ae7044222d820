// A panel and its directory tree: the rows of a panel in the tree style,
// keeping the tree in step with what the panels read, and the changes the
// file operations make to directories.
#pragma once

#include <cstdint>

#include "core/westring.h"
#include "panels/tree.h"

struct PANEL;
struct entry;

// The panel's tree, or null when it has none.
CTree* panel_tree(const PANEL& panel);

// Rebuilds the panel's rows from the tree: pre-order, into the children
// of expanded nodes only.  Each row's size holds its line mask, its
// size_known byte the node's depth and tree_node the node.
void treenodelist(PANEL& panel, CTree& tree);

// A panel in the tree style: shows the tree of the other panel's file
// system (scanning it when it has never been built), positioned on the
// other panel's directory.
void read_tree(PANEL& panel);

// Makes node the panel's current row, expanding its ancestors, with the
// list scrolled so that it stands in the middle of visible rows.
void position_tree(PANEL& panel, CTree& tree, TREENODE* node, int visible);

// Brings the node of a file-list panel's directory in step with the
// subdirectories the read met, and records the directory's file bytes in a
// known total.  A changed tree is written and a tree panel beside
// repainted.
void check_tree(PANEL& panel, std::uint64_t directory_bytes);

// The known total of the directory at path; false when there is none.
bool tree_known_total(const PANEL& panel, const Westring& path, std::uint64_t& total);

// Writes the panel's tree when it has changed; false when writing failed.
bool write_panel_tree(PANEL& panel);

// After panel changed directory: a tree panel on the other side moves to
// the node of the new directory.
void follow_in_tree_panel(PANEL& panel);

// Re-reads and repaints the other panel when it shows the tree.
void refresh_tree_panel_beside(const PANEL& panel);

// A new directory name in directory: its node, or null when the tree does
// not hold directory.
TREENODE* AddTreeEntry(PANEL& panel, const Westring& directory, const Westring& name);
// A directory removed: its node goes from the tree.
void RemoveTreeEntry(PANEL& panel, const Westring& path);

// After a directory was moved (or renamed) from source to destination
// (both absolute): its subtree moves in the tree too, merged into a node
// the destination already has; levels deeper than a tree can hold are
// dropped (a later scan shows them).
void graft(PANEL& panel, const Westring& source, const Westring& destination);

// The first node after the current row's (pre-order, the whole tree) whose
// name begins with prefix, else the first in the tree; null when none.
TREENODE* tree_seek(const PANEL& panel, CTree& tree, const Westring& prefix);

// The tree rows' services to painting.
bool tree_row_folded(const entry& row);
Westring tree_row_path(const PANEL& panel, const entry& row);
