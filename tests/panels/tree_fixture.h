// Tests with the real directory tree: layers that hand the panels' tree
// requests to it, a tree file of the test's own, and the tree of "/" seeded
// with a scratch directory's subtree only, so that no test scans the whole
// file system.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "panels/tree.h"
#include "panels/tree_panel.h"
#include "panels/tree_set.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "test_layers.h"
#include "tui/config.h"

class TreeLayers : public TestLayers {
public:
    void read_tree_view(PANEL& panel) override { read_tree(panel); }
    void load_tree(PANEL& panel) override { panel.LoadTree(); }
    void check_tree(PANEL& panel, std::uint64_t bytes) override { ::check_tree(panel, bytes); }
    bool known_total(PANEL& panel, const Westring& path, std::uint64_t& total) override {
        return tree_known_total(panel, path, total);
    }
    bool tree_row_folded(const entry& row) override { return ::tree_row_folded(row); }
    Westring tree_row_path(PANEL& panel, const entry& row) override { return ::tree_row_path(panel, row); }
};

// A scan that nobody stops.
struct QuietScan : TreeScanView {
    bool Abandoned() override { return false; }
};

// The tree set's tree of "/" holding the directories below root (scanned)
// and the path down to it; valid, and written to a tree file in tree_dir.
inline CTree& seeded_tree(const std::string& root, const std::string& tree_dir) {
    config.TreeDir = Westring(tree_dir.c_str());
    TreeSet.Clear();
    CTree& tree = *TreeSet.GetTree(file_system_tree_key());
    tree.Reset();
    const Westring path(root.c_str());
    QuietScan quiet;
    tree.ScanBelow(tree.AddPath(path), path, quiet);
    tree.valid = true;
    tree.Write();
    return tree;
}

// The paths of the nodes below node, depth first.
inline void node_paths(const TREENODE* node, std::set<std::string>& out) {
    for (const TREENODE* c = node->child; c; c = c->next) {
        out.insert(utf8(treeFullPath(c)));
        node_paths(c, out);
    }
}

// What a command prints, one line an element.
inline std::set<std::string> command_lines(const std::string& command) {
    std::set<std::string> lines;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, f)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.insert(line);
        }
        pclose(f);
    }
    return lines;
}
