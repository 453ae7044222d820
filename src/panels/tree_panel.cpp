/*
 * Links a CTree to the panels: it turns nodes into tree-style rows, keeps nodes in step with what
 * file-list reads find, and edits the tree after directory creation, removal and moves. Rows come
 * from add_rows in pre-order, each pointing straight at its node, so a row whose node has been
 * deleted must not be used until treenodelist rebuilds the rows. read_tree and position_tree fill
 * and place a tree panel. AddTreeEntry, RemoveTreeEntry, graft and match_children set
 * tree->changed. check_tree and write_panel_tree write the tree only when that flag is set.
 */
#include "panels/tree_panel.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/nls.h"
#include "panels/entry.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/read_panel.h"
#include "panels/tree_scan_window.h"
#include "panels/tree_set.h"

using qv::AttrDirectory;
using qv::EntryFields;
using qv::other_panel;
using qv::SortClassDirectory;
using qv::SubdirectorySet;
using qv::upper_layers;

namespace {

// Grows the entry array when it is full, then stores the node in the row. The row's size carries
// the line mask and its size_known the depth, because treenodelist's rows have no real file size.
void add_row(PANEL& p, TREENODE* node, std::uint64_t mask) {
    if (p.count == p.capacity)
        IncreaseMaxFiles(&p);
    EntryFields fields;
    fields.attributes = AttrDirectory;
    fields.sort_class = SortClassDirectory;
    fields.size = mask;
    fields.size_known = node->depth;
    fields.tree_node = node;
    p.entries[p.count++] = entry::create_in(*p.pool, fields, node->name.c_str(), node->name.strlen());
}

// Bit d of mask is set when the row's ancestor or self at depth d has a later sibling. For root →
// A (depth 1, sibling B follows) → X (depth 2, last), A and X carry mask 2 and B carries 0.
void add_rows(PANEL& p, TREENODE* node, std::uint64_t mask) {
    add_row(p, node, mask);
    // A folded node and a node at the depth limit add no child rows. Their subtrees stay in the
    // tree.
    if (!node->expanded || node->depth >= MaxTreeDepth)
        return;
    for (TREENODE* c = node->child; c; c = c->next)
        add_rows(p, c, mask | (c->next ? std::uint64_t{1} << c->depth : 0));
}

// This is a linear search by node pointer. It returns -1 when the node has no row, for example
// when it lies under a folded ancestor.
int row_of(const PANEL& p, const TREENODE* node) {
    for (int i = 0; i < p.count; ++i)
        if (p.entries[i]->tree_node == node)
            return i;
    return -1;
}

// The tree a tree panel shows: the other panel's, fetched and built when
// it has none yet.
std::shared_ptr<CTree> tree_to_show(PANEL& p) {
    // The tree comes from the other panel because a tree panel shows the file system beside it. In
    // an archive the fetched tree is not stored back into the other panel.
    PANEL& other = other_panel(p);
    auto tree = std::dynamic_pointer_cast<CTree>(other.tree);
    if (!tree || !tree->root) {
        tree = TreeSet.GetTree(other);
        if (!other.archive)
            other.tree = tree;
    }
    // A tree that has no root or is not yet valid is scanned here. Null means the scan failed, and
    // the caller then shows no tree.
    if ((!tree->root || !tree->valid) && !scan_tree(*tree))
        return nullptr;
    return tree;
}

// Makes the children of node match the names: names gone lose their
// nodes, new names get one.  Whether anything changed.
bool match_children(CTree& tree, TREENODE* node, const SubdirectorySet& names) {
    // The first pass deletes children that are no longer on disk and remembers the survivors.
    // children holds views into the survivors' names, which stay alive because those nodes are
    // kept.
    bool changed = false;
    std::unordered_set<std::wstring_view> children;
    for (TREENODE* c = node->child; c;) {
        TREENODE* following = c->next;
        if (!names.contains(c->name.c_str())) {
            node->Unlink(c);
            delete c;
            changed = true;
        } else {
            children.insert(c->name.c_str());
        }
        c = following;
    }
    // Nothing is added at the depth limit, so the tree never grows past MaxTreeDepth.
    if (node->depth >= MaxTreeDepth)
        return changed;
    for (const wchar_t* name : names) {
        if (children.count(name))
            continue;
        node->InsertChild(new_tree_node(Westring(name)));
        changed = true;
    }
    if (changed)
        tree.changed = true;
    return changed;
}

// Children with a negative (unknown) size add 0, so a partly known subtree gives a lower total.
std::int64_t known_children_total(const TREENODE* node) {
    std::int64_t total = 0;
    for (const TREENODE* c = node->child; c; c = c->next)
        total += std::max<std::int64_t>(c->size, 0);
    return total;
}

// Gives every node below node the depth its place gives it; children that
// would lie deeper than a tree can hold are dropped.
void renumber(TREENODE* node) {
    // Subtrees that a move brought below the depth limit are deleted here rather than kept at an
    // illegal depth.
    if (node->depth >= MaxTreeDepth) {
        while (TREENODE* c = node->child) {
            node->Unlink(c);
            delete c;
        }
        return;
    }
    for (TREENODE* c = node->child; c; c = c->next) {
        c->depth = static_cast<std::uint8_t>(node->depth + 1);
        renumber(c);
    }
}

// Moves the children of from into into, merging nodes of the same name;
// from is left without children.
void merge_children(TREENODE* into, TREENODE* from) {
    // When both sides hold a child of the same name, its children are merged recursively and the
    // emptied incoming node is deleted. This avoids two nodes with one name under one parent.
    while (TREENODE* c = from->child) {
        from->Unlink(c);
        if (TREENODE* same = into->FindChild(c->name.c_str())) {
            merge_children(same, c);
            delete c;
        } else {
            into->InsertChild(c);
            renumber(c);
        }
    }
    // The merged directory's contents changed, so its known total is marked unknown (-1).
    into->size = -1;
}

// The next node after node in pre-order over the whole tree, or null.
TREENODE* pre_order_next(TREENODE* node) {
    // This ignores expanded, so it walks hidden nodes too. It climbs to the nearest ancestor that
    // has a later sibling. After the last leaf it returns null.
    if (node->child && node->depth < MaxTreeDepth)
        return node->child;
    for (; node; node = node->parent)
        if (node->next)
            return node->next;
    return nullptr;
}

// The directory and the last name of an absolute path ("\\" is a name
// character there).
Westring parent_of(const Westring& path) {
    // "/a/b" gives "/a", "/a" gives "/", and a path with no slash also gives "/".
    const int slash = path.rchr(L'/');
    return slash <= 0 ? Westring(L"/") : path.left(slash);
}
// "/a/b" gives "b". A path with no slash is returned whole, because rchr gives -1 and mid starts
// at 0.
Westring last_name(const Westring& path) { return path.mid(path.rchr(L'/') + 1); }

bool begins_with(const TREENODE* node, const Westring& prefix) {
    // The comparison ignores case and covers only the prefix's length.
    return nls_strnicmp(node->name.c_str(), prefix.c_str(), prefix.strlen()) == 0;
}

}  // namespace

CTree* panel_tree(const PANEL& panel) { return dynamic_cast<CTree*>(panel.tree.get()); }

void treenodelist(PANEL& panel, CTree& tree) {
    panel.clear_listing();
    if (tree.root)
        add_rows(panel, tree.root.get(), 0);
}

void read_tree(PANEL& panel) {
    // The rows and scroll position are cleared first, so a failed fetch leaves an empty panel with
    // no tree.
    panel.clear_listing();
    panel.top = 0;
    panel.cursor = 0;
    const std::shared_ptr<CTree> tree = tree_to_show(panel);
    if (!tree) {
        panel.tree.reset();
        return;
    }
    panel.tree = tree;
    treenodelist(panel, *tree);
    // A tree that has just become usable is marked valid and written, so the next start can read
    // it from the file.
    if (!tree->valid) {
        tree->valid = true;
        tree->Write();
    }
    if (TREENODE* node = tree->Find(other_panel(panel).path))
        position_tree(panel, *tree, node, panel.page_size);
}

void position_tree(PANEL& panel, CTree& tree, TREENODE* node, int visible) {
    // Every ancestor is expanded so the node is sure to get a row.
    for (TREENODE* n = node->parent; n; n = n->parent)
        n->expanded = true;
    treenodelist(panel, tree);
    const int row = row_of(panel, node);
    if (row < 0)
        return;
    // tagged is cleared on all rows and set on the node's row only.
    for (int i = 0; i < panel.count; ++i)
        panel.entries[i]->tagged = false;
    panel.entries[row]->tagged = true;
    int top = 0;
    // The row goes to the middle when the list is longer than a page. With visible 20, count 100
    // and row 50: top is 41 and cursor 9. With row 95: top 86 is clamped to 80 and cursor is 15.
    if (panel.count > visible && row >= visible / 2)
        top = row - (visible / 2 - 1);
    top = std::max(0, std::min(top, panel.count - visible));
    panel.top = top;
    panel.cursor = row - top;
}

void check_tree(PANEL& panel, std::uint64_t directory_bytes) {
    CTree* tree = panel_tree(panel);
    // Only file-list panels on the real file system feed the tree. An archive or tree panel would
    // report no real subdirectories.
    if (!tree || panel.archive || panel.is_tree())
        return;
    TREENODE* node = tree->Find(panel.path);
    if (!node)
        return;
    const bool changed = match_children(*tree, node, panel.subdirectories);
    // A negative size means no total is known, and it stays unknown. Otherwise the total becomes
    // this directory's bytes plus the children's known totals.
    if (node->size >= 0) {
        const std::int64_t total = static_cast<std::int64_t>(directory_bytes) + known_children_total(node);
        tree->changed |= total != node->size;
        node->size = total;
    }
    // The flag may come from this call or from an earlier edit. Either way the tree is written
    // once here.
    if (tree->changed)
        tree->Write();
    // The panel beside is reread only when children were added or removed. A change in size alone
    // does not alter its rows.
    if (changed)
        refresh_tree_panel_beside(panel);
}

bool tree_known_total(const PANEL& panel, const Westring& path, std::uint64_t& total) {
    const CTree* tree = panel_tree(panel);
    const TREENODE* node = tree ? tree->Find(path) : nullptr;
    // A negative size means the total is unknown.
    if (!node || node->size < 0)
        return false;
    total = static_cast<std::uint64_t>(node->size);
    return true;
}

bool write_panel_tree(PANEL& panel) {
    CTree* tree = panel_tree(panel);
    // This is true when there is no tree or nothing to write.
    return !tree || !tree->changed || tree->Write();
}

void follow_in_tree_panel(PANEL& panel) {
    PANEL& other = other_panel(panel);
    CTree* tree = panel_tree(other);
    // Only a visible tree panel on the other side is moved.
    if (!other.is_tree() || !tree || !other.visible)
        return;
    if (TREENODE* node = tree->Find(panel.path)) {
        position_tree(other, *tree, node, other.page_size);
        paint_panel(&other);
    }
}

void refresh_tree_panel_beside(const PANEL& panel) {
    PANEL& other = other_panel(panel);
    if (!other.is_tree() || !other.visible)
        return;
    read_panel(&other);
    paint_panel(&other);
}

TREENODE* AddTreeEntry(PANEL& panel, const Westring& directory, const Westring& name) {
    CTree* tree = panel_tree(panel);
    TREENODE* parent = tree ? tree->Find(directory) : nullptr;
    if (!parent || parent->depth >= MaxTreeDepth)
        return nullptr;
    // An existing child of that name is returned, so the same directory never gets two nodes.
    if (TREENODE* existing = parent->FindChild(name.c_str()))
        return existing;
    TREENODE* node = new_tree_node(name);
    // The new node is linked by hand as the last child.
    TREENODE** tail = &parent->child;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    node->parent = parent;
    node->depth = static_cast<std::uint8_t>(parent->depth + 1);
    tree->changed = true;
    return node;
}

void RemoveTreeEntry(PANEL& panel, const Westring& path) {
    CTree* tree = panel_tree(panel);
    TREENODE* node = tree ? tree->Find(path) : nullptr;
    // The root has no parent and is never removed.
    if (!node || !node->parent)
        return;
    node->parent->Unlink(node);
    delete node;
    tree->changed = true;
}

void graft(PANEL& panel, const Westring& source, const Westring& target) {
    Westring destination = target;
    // Trailing slashes are dropped but a lone "/" is kept. "/a/b//" becomes "/a/b".
    while (destination.strlen() > 1 && destination[destination.strlen() - 1] == L'/')
        destination = destination.chop(1);
    CTree* tree = panel_tree(panel);
    TREENODE* node = tree ? tree->Find(source) : nullptr;
    if (!node || !node->parent)
        return;
    // The node is unlinked before the destination is looked up. A destination inside the moved
    // subtree then finds nothing, and the subtree is dropped instead of linked into itself.
    node->parent->Unlink(node);
    tree->changed = true;
    TREENODE* target_parent = tree->Find(parent_of(destination));
    TREENODE* existing = tree->Find(destination);
    if (existing) {
        // When the destination already has a node, the moved children join it and the emptied
        // source node is deleted.
        merge_children(existing, node);
        delete node;
    } else if (target_parent && target_parent->depth < MaxTreeDepth) {
        node->name = last_name(destination);
        target_parent->InsertChild(node);
        // The new parent may lie at another depth, so the whole subtree's depths are set again and
        // levels past the limit are cut.
        renumber(node);
    } else {
        delete node;  // where the tree does not reach, a scan finds it
    }
}

TREENODE* tree_seek(const PANEL& panel, CTree& tree, const Westring& prefix) {
    if (!tree.root || prefix.empty())
        return nullptr;
    const entry* current = panel.current();
    // The search starts after the current row's node and wraps to the root. The current node
    // itself is tried last.
    TREENODE* start = current ? static_cast<TREENODE*>(current->tree_node) : nullptr;
    if (start)
        for (TREENODE* n = pre_order_next(start); n; n = pre_order_next(n))
            if (begins_with(n, prefix))
                return n;
    for (TREENODE* n = tree.root.get(); n; n = pre_order_next(n))
        if (begins_with(n, prefix))
            return n;
    return nullptr;
}

bool tree_row_folded(const entry& row) {
    const auto* node = static_cast<const TREENODE*>(row.tree_node);
    return node && node->folded();
}

Westring tree_row_path(const PANEL& panel, const entry& row) {
    if (const auto* node = static_cast<const TREENODE*>(row.tree_node))
        return treeFullPath(node);
    // A row that has no node falls back to the panel's own path for its name.
    return panel.full_path(row.name());
}

bool PANEL::LoadTree() {
    const CTree* current = panel_tree(*this);
    // A tree whose root is not named "/" is taken to belong to an archive.
    const bool archive_tree = current && current->root && current->root->name != L"/";
    if (archive) {
        // The archive's tree is kept when its root already names this archive's virtual root. Any
        // other tree is replaced by one built from the archive.
        if (archive_tree && current->root->name == archive->VirtualRoot())
            return true;
        tree = upper_layers().make_archive_tree(*archive);
    } else if (!current || archive_tree) {
        // Leaving an archive, or having no tree, fetches the file-system tree. A file-system tree
        // that is already loaded is kept, and the panel beside is not reread.
        tree = TreeSet.GetTree(*this);
    } else {
        return true;
    }
    refresh_tree_panel_beside(*this);
    return true;
}

void PANEL::CheckTree() { check_tree(*this, directory_bytes); }

bool PANEL::WriteTree() { return write_panel_tree(*this); }
