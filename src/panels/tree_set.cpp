/*
 * Keeps every tree met so far in a vector sorted by key. GetTree binary-searches it and, on a
 * miss, creates and loads the tree, then inserts it at the searched position so the order holds
 * for later lookups.
 */
#include "panels/tree_set.h"

#include <algorithm>

#include "panels/panel.h"

CTreeSet TreeSet;

std::shared_ptr<CTree> CTreeSet::GetTree(const TTreeKey& key) {
    auto at = std::lower_bound(
        trees_.begin(), trees_.end(), key,
        [](const std::shared_ptr<CTree>& t, const TTreeKey& k) { return compare_tree_keys(t->key, k) < 0; });
    if (at != trees_.end() && compare_tree_keys((*at)->key, key) == 0)
        return *at;
    auto tree = std::make_shared<CTree>(key);
    tree->transient = false;
    tree->Load();
    trees_.insert(at, tree);
    return tree;
}

std::shared_ptr<CTree> CTreeSet::GetTree(const PANEL&) { return GetTree(file_system_tree_key()); }
