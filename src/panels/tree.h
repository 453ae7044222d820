// The directory tree of one file system: every directory as a node, kept
// so that a panel can show the tree, a pop-up can offer a directory by
// name, "cd" can find a directory known only by name, and directory sizes
// once counted stay known.
//
// Depths are bounded (MaxTreeDepth) everywhere a node is made, so every
// walk over the tree recurses at most that deep, and sibling lists, which
// may be long, are walked in loops.
#pragma once

#include <cstdint>
#include <memory>

#include "core/westring.h"
#include "panels/upper_layers.h"

// The deepest level a node can have: the tree file gives a depth one
// character from "0" to "o".
constexpr int MaxTreeDepth = 63;

// One directory.  A node owns its children; destroying it destroys its
// subtree.
struct TREENODE {
    TREENODE(const Westring& node_name, bool is_expanded) : name(node_name), expanded(is_expanded) {}
    ~TREENODE();
    TREENODE(const TREENODE&) = delete;
    TREENODE& operator=(const TREENODE&) = delete;

    Westring name;  // "/" for the root
    TREENODE* next = nullptr;
    TREENODE* child = nullptr;
    TREENODE* parent = nullptr;
    std::uint8_t depth = 0;
    std::int64_t size = -1;  // bytes of the files below, -1 while not counted
    bool expanded = true;

    // Makes node (owned from now on) the first child and gives it the depth
    // below this one.
    void InsertChild(TREENODE* node);
    // Takes node out of this node's children; the caller owns it then.
    void Unlink(TREENODE* node);
    // The child of that name (exactly, or ignoring case), or null.
    TREENODE* FindChild(const wchar_t* child_name, bool ignore_case = false) const;
    // Whether the node has children it does not show.
    bool folded() const { return child && !expanded; }
};

// A new node as a tree of this program makes one: expanded when the
// ExpandedTrees setting is on.
TREENODE* new_tree_node(const Westring& name);

// The names from node up to the root joined with "/"; the root alone
// gives its own name ("/", or an archive's virtual root, which then leads
// every path below it).
Westring treeFullPath(const TREENODE* node);

// Sets the expanded flag of node and all below it; the root stays
// expanded.
void expand_branch(TREENODE* node, bool expanded);

// The order of trees in the tree set: by device when both have one, else
// by root character.
struct TTreeKey {
    char root_char = '/';
    std::uint32_t device = 0;
};
int compare_tree_keys(const TTreeKey& a, const TTreeKey& b);

// What a scan shows while it runs and how the user stops it.
class TreeScanView {
public:
    virtual ~TreeScanView() = default;
    // Asked before each directory: true stops the scan.
    virtual bool Abandoned() = 0;
    // Called for each directory found.
    virtual void Found(std::uint64_t directories) {}
};

class CTree : public qv::PanelTree {
public:
    explicit CTree(const TTreeKey& key);
    ~CTree() override;

    TTreeKey key;
    std::unique_ptr<TREENODE> root;
    bool valid = false;     // scanned, or loaded and written
    bool changed = false;   // differs from the tree file
    bool transient = true;  // not in the tree set: never written
    // Directories a scan could not list (no permission, vanished).
    std::uint64_t unreadable = 0;

    // Replaces the tree with the one in the tree file when the file holds
    // this tree's device; a missing, foreign or damaged file leaves a bare
    // root and the tree not valid.  True when the file gave the tree.
    bool Load();
    // Writes the tree to the tree file (nothing for a tree that is not
    // valid or is transient).  False, after telling the user, on failure.
    bool Write();
    // Rebuilds the whole tree from the file system; false (and no root)
    // when the view abandoned it.
    bool Scan(TreeScanView& view);
    // Replaces the children of node with what the file system holds below
    // path (node's own path); false when abandoned.
    bool ScanBelow(TREENODE* node, const Westring& path, TreeScanView& view);
    // Orders every sibling list by name, code point by code point.
    void Sort();

    // The node of an absolute path, or null.
    TREENODE* Find(const Westring& path, bool ignore_case = false) const;
    // The first node, depth first, below which the relative path exists;
    // its full path in found.
    bool Search(const Westring& name, Westring& found, bool ignore_case = false) const;
    // The node of an absolute path, making the nodes that are missing;
    // null when the path goes deeper than a tree can.
    TREENODE* AddPath(const Westring& path);
    // Throws away everything but a bare root.
    void Reset();
};

// The key of the tree of the file system: one tree for everything below
// "/", recorded with the device of "/".
TTreeKey file_system_tree_key();
