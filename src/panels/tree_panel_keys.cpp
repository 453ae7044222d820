/*
 * Handles the tree panel's own keys, working on the node of the current row, which treenodelist
 * stored in each row. Each change of folding goes through position_tree, so the rows are rebuilt
 * and the cursor stays on the node. Enter works on the other panel instead. Ctrl-R rescans and
 * puts the cursor back by path.
 */
#include "panels/tree_panel_keys.h"

#include "console/keys.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/tree_panel.h"
#include "panels/tree_scan_window.h"

namespace {

TREENODE* current_node(const PANEL& p) {
    const entry* e = p.current();
    // When there are no rows the result is null, and callers must allow for that.
    return e ? static_cast<TREENODE*>(e->tree_node) : nullptr;
}

void show_node(PANEL& p, CTree& tree, TREENODE* node) {
    position_tree(p, tree, node, p.page_size);
    paint_panel(&p);
}

void enter_node(PANEL& p, TREENODE* node) {
    PANEL& other = qv::other_panel(p);
    // The other panel is repainted only after its change of directory succeeded.
    if (!ChangeVirtualWD(other, treeFullPath(node)))
        return;
    change_dir(other.side(), Westring(), false, 0, 0);
    qv::repaint_panel(other);
}

void rescan(PANEL& p, CTree& tree) {
    // The path is taken before scanning because the scan replaces every node, and the old node
    // pointer would then be useless.
    const Westring where = current_node(p) ? treeFullPath(current_node(p)) : qv::other_panel(p).path;
    if (!scan_tree(tree)) {
        // When the scan fails, the tree is read back from the file. If that gives no valid tree,
        // the tree is emptied.
        tree.Load();  // the file still holds the tree as it was
        if (!tree.valid)
            tree.Reset();
    }
    treenodelist(p, tree);
    // The cursor returns to the same path only if that path still exists after the scan.
    if (TREENODE* node = tree.Find(where))
        position_tree(p, tree, node, p.page_size);
    paint_panel(&p);
}

}  // namespace

// The depth comes from size_known, where treenodelist put it. Rows of depths 0,1,2,2,1 from index
// 2 with direction +1 give index 3. From index 3 the next row has depth 1, which is shallower, so
// the result is -1.
int same_depth_row(const PANEL& p, int direction) {
    const entry* e = p.current();
    if (!e)
        return -1;
    const int depth = e->size_known;
    for (int i = p.current_index() + direction; i >= 0 && i < p.count; i += direction) {
        const int d = p.entries[i]->size_known;
        if (d == depth)
            return i;
        if (d < depth)
            return -1;
    }
    return -1;
}

void expand_tree_node(PANEL& p, TREENODE* node, bool expanded, bool branch) {
    CTree* tree = panel_tree(p);
    if (!tree || !node)
        return;
    if (branch)
        expand_branch(node, expanded);
    else
        node->expanded = expanded || node->depth == 0;
    show_node(p, *tree, node);
}

bool tree_panel_key(PANEL& p, int key) {
    CTree* tree = panel_tree(p);
    TREENODE* node = current_node(p);
    // Keys are handled and reported true even when there is no current node.
    if (!tree)
        return false;
    switch (key) {
    case kbEnter:
    case kbCtrlPgDn:
        if (node)
            enter_node(p, node);
        return true;
    case kbGreyPlus:
    case kbGreyMinus:
        expand_tree_node(p, node, key == kbGreyPlus, false);
        return true;
    case kbCtrlGreyPlus:
    case kbCtrlShiftGreyPlus:
    case kbCtrlGreyMinus:
    case kbCtrlShiftGreyMinus:
        expand_tree_node(p, node, key == kbCtrlGreyPlus || key == kbCtrlShiftGreyPlus, true);
        return true;
    case kbAltUp:
    case kbAltDown:
        if (const int row = same_depth_row(p, key == kbAltUp ? -1 : 1); row >= 0)
            show_node(p, *tree, static_cast<TREENODE*>(p.entries[row]->tree_node));
        return true;
    case kbCtrlR:
        rescan(p, *tree);
        return true;
    default:
        return false;
    }
}
