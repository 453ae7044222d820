// The directory tree's two walks on one directory, for bench/tree.sh:
//
//     tree_sizes size DIR   the bytes below DIR as Ctrl-Q counts them
//     tree_sizes scan DIR   the directories below DIR as a tree scan finds them
//
// Prints the figure, so the script can check it against du and find.
#include <cstdio>
#include <cstring>

#include "fileops/du.h"
#include "panels/tree.h"

namespace {

struct NobodyStops : TreeScanView {
    bool Abandoned() override { return false; }
};

std::uint64_t count_nodes(const TREENODE* node) {
    std::uint64_t n = 0;
    for (const TREENODE* c = node->child; c; c = c->next)
        n += 1 + count_nodes(c);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "size") != 0 && std::strcmp(argv[1], "scan") != 0)) {
        std::fprintf(stderr, "usage: tree_sizes size|scan DIR\n");
        return 2;
    }
    const Westring path(argv[2]);
    if (std::strcmp(argv[1], "size") == 0) {
        DirectoryUsage usage;
        dirUsage(path, usage);
        std::printf("%llu\n", static_cast<unsigned long long>(usage.bytes.load()));
        return 0;
    }
    CTree tree(TTreeKey{'/', 0});
    TREENODE* node = tree.AddPath(path);
    NobodyStops view;
    tree.ScanBelow(node, path, view);
    std::printf("%llu\n", static_cast<unsigned long long>(count_nodes(node)));
    return 0;
}
