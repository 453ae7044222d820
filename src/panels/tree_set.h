// The trees of the file systems the program has met, each made and loaded
// from the tree file on first use and kept for the whole run.
#pragma once

#include <memory>
#include <vector>

#include "panels/tree.h"

class CTreeSet {
public:
    // The tree for the key; a new one is added and loaded from the tree
    // file.
    std::shared_ptr<CTree> GetTree(const TTreeKey& key);
    // The tree of the file system a panel outside an archive shows.
    std::shared_ptr<CTree> GetTree(const struct PANEL& panel);
    // Forgets every tree (the tree file stays).
    void Clear() { trees_.clear(); }

private:
    std::vector<std::shared_ptr<CTree>> trees_;  // in key order
};

extern CTreeSet TreeSet;
