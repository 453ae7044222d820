/*
 * Keeps a directory tree as nodes linked to their parent, their first child and their next
 * sibling, with CTree owning the root. Paths are split into components and resolved one level at a
 * time by a linear scan of the siblings. AddPath makes missing nodes, each put first among its
 * siblings, so sibling order is the reverse of insertion until Sort orders it by code point.
 * treeFullPath walks parent links back to the root to rebuild a path, and Search walks the tree
 * depth first with an explicit stack.
 */
#include "panels/tree.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/nls.h"
#include "tui/config.h"

namespace {

// The components of a path, "/" and empty ones left out.
std::vector<Westring> components(const Westring& path) {
    // Splits on "/" and drops empty pieces: "/usr//lib/" gives "usr" and "lib", and "/" gives
    // none.
    std::vector<Westring> parts;
    const wchar_t* text = path.c_str();
    while (*text) {
        const wchar_t* slash = std::wcschr(text, L'/');
        const int n = slash ? static_cast<int>(slash - text) : static_cast<int>(std::wcslen(text));
        if (n > 0)
            parts.push_back(Westring::FromChars(text, n));
        text += n;
        if (*text == L'/')
            ++text;
    }
    return parts;
}

// What the paths below a root begin with: nothing for the root "/", else
// the root's own path (an archive's virtual root).
Westring root_prefix(const Westring& root_name) { return root_name == L"/" ? Westring() : root_name; }

// The node below start that the components lead to, or null.
TREENODE* descend(TREENODE* start, const Westring* first, const Westring* last, bool ignore_case) {
    TREENODE* node = start;
    for (const Westring* part = first; part != last; ++part) {
        node = node->FindChild(part->c_str(), ignore_case);
        if (!node)
            return nullptr;
    }
    return node;
}

bool same_name(const Westring& a, const Westring& b, bool ignore_case) {
    return ignore_case ? nls_stricmp(a.c_str(), b.c_str()) == 0 : std::wcscmp(a.c_str(), b.c_str()) == 0;
}

// The node the components lead to when the first names node itself.
TREENODE* descend_named(TREENODE* node, const std::vector<Westring>& parts, bool ignore_case) {
    if (!same_name(node->name, parts.front(), ignore_case))
        return nullptr;
    return descend(node, parts.data() + 1, parts.data() + parts.size(), ignore_case);
}

// Sorts through a vector, then relinks the siblings through a pointer to each link, so the head
// needs no special case; the recursion goes one level per depth.
void sort_children(TREENODE* node) {
    std::vector<TREENODE*> children;
    for (TREENODE* c = node->child; c; c = c->next)
        children.push_back(c);
    std::stable_sort(children.begin(), children.end(), [](const TREENODE* a, const TREENODE* b) {
        return std::wcscmp(a->name.c_str(), b->name.c_str()) < 0;
    });
    TREENODE** link = &node->child;
    for (TREENODE* c : children) {
        *link = c;
        link = &c->next;
    }
    *link = nullptr;
    for (TREENODE* c : children)
        sort_children(c);
}

}  // namespace

TREENODE::~TREENODE() {
    // Siblings are deleted in a loop, and each delete recurses only into that child's subtree, so
    // the stack depth follows the tree's depth, not the length of a sibling list.
    for (TREENODE* c = child; c;) {
        TREENODE* following = c->next;
        delete c;
        c = following;
    }
}

void TREENODE::InsertChild(TREENODE* node) {
    node->parent = this;
    node->depth = static_cast<std::uint8_t>(depth + 1);
    node->next = child;
    child = node;
}

void TREENODE::Unlink(TREENODE* node) {
    // Walking pointers to links removes the first child and a later sibling alike; a node that is
    // not a child is left as it is.
    for (TREENODE** link = &child; *link; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            node->next = nullptr;
            node->parent = nullptr;
            return;
        }
    }
}

TREENODE* TREENODE::FindChild(const wchar_t* child_name, bool ignore_case) const {
    for (TREENODE* c = child; c; c = c->next)
        if (ignore_case ? nls_stricmp(c->name.c_str(), child_name) == 0
                        : std::wcscmp(c->name.c_str(), child_name) == 0)
            return c;
    return nullptr;
}

TREENODE* new_tree_node(const Westring& name) { return new TREENODE(name, config.ExpandedTrees); }

Westring treeFullPath(const TREENODE* node) {
    std::vector<const TREENODE*> chain;
    const TREENODE* root = node;
    for (; root->parent; root = root->parent)
        chain.push_back(root);
    if (chain.empty())
        return root->name;
    // The root is not in chain: under "/" the path is "/usr/lib", and under an archive root
    // "/a.zip" it is "/a.zip/x".
    Westring path = root_prefix(root->name);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += L"/" + (*it)->name;
    return path;
}

void expand_branch(TREENODE* node, bool expanded) {
    node->expanded = expanded || node->depth == 0;
    for (TREENODE* c = node->child; c; c = c->next)
        expand_branch(c, expanded);
}

int compare_tree_keys(const TTreeKey& a, const TTreeKey& b) {
    // A device of 0 counts as none (as when stat fails), and then the root characters decide: '/'
    // against '/' gives 0.
    if (a.device != 0 && b.device != 0)
        return a.device < b.device ? -1 : a.device > b.device ? 1 : 0;
    return static_cast<unsigned char>(a.root_char) - static_cast<unsigned char>(b.root_char);
}

TTreeKey file_system_tree_key() {
    struct stat st {};
    TTreeKey key;
    if (stat("/", &st) == 0)
        key.device = static_cast<std::uint32_t>(st.st_dev);
    return key;
}

CTree::CTree(const TTreeKey& tree_key) : key(tree_key) { Reset(); }

CTree::~CTree() = default;

void CTree::Reset() {
    root = std::make_unique<TREENODE>(Westring(L"/"), true);
    valid = false;
}

void CTree::Sort() {
    if (root)
        sort_children(root.get());
}

TREENODE* CTree::Find(const Westring& path, bool ignore_case) const {
    if (!root)
        return nullptr;
    const Westring prefix = root_prefix(root->name);
    const std::size_t length = prefix.strlen();
    // The path must start with "/" and the root's prefix, followed by its end or "/": under
    // "/a.zip", "/a.zipx" is refused, and under "/" the path "/" gives the root itself.
    if (path[0] != L'/' || std::wcsncmp(path.c_str(), prefix.c_str(), length) != 0 ||
        (path[length] != 0 && path[length] != L'/'))
        return nullptr;
    const std::vector<Westring> parts = components(path.mid(length));
    return descend(root.get(), parts.data(), parts.data() + parts.size(), ignore_case);
}

bool CTree::Search(const Westring& name, Westring& found, bool ignore_case) const {
    const std::vector<Westring> parts = components(name);
    if (!root || parts.empty())
        return false;
    std::vector<TREENODE*> pending;
    for (TREENODE* c = root->child; c; c = c->next)
        pending.push_back(c);
    // Children are pushed reversed so that the first is popped first, which makes the walk
    // preorder in sibling order; the root itself is never matched against the first component.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        TREENODE* node = pending.back();
        pending.pop_back();
        if (const TREENODE* hit = descend_named(node, parts, ignore_case)) {
            found = treeFullPath(hit);
            return true;
        }
        const std::size_t first = pending.size();
        for (TREENODE* c = node->child; c; c = c->next)
            pending.push_back(c);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    return false;
}

TREENODE* CTree::AddPath(const Westring& path) {
    if (!root)
        Reset();
    TREENODE* node = root.get();
    for (const Westring& part : components(path)) {
        TREENODE* next = node->FindChild(part.c_str());
        if (!next) {
            // At the depth limit the walk stops with null, but the nodes already made stay and
            // changed is set.
            if (node->depth >= MaxTreeDepth)
                return nullptr;
            next = new_tree_node(part);
            node->InsertChild(next);
            changed = true;
        }
        node = next;
    }
    return node;
}
