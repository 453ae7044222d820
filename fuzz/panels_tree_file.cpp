// Any bytes must read as a tree file without a crash: either no tree, or
// a tree whose depths and parents agree and which writes out as bytes that
// read back as the very same tree.
#include <cstdint>
#include <string>
#include <string_view>

#include "panels/tree.h"
#include "panels/tree_file.h"

namespace {

constexpr std::uint32_t Device = 0x30303030;  // "0000": easy for the fuzzer to find

void check(const TREENODE* node) {
    for (const TREENODE* c = node->child; c; c = c->next) {
        if (c->parent != node || c->depth != node->depth + 1 || c->depth > MaxTreeDepth)
            __builtin_trap();
        check(c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CTree tree(TTreeKey{'/', Device});
    tree.root = parse_tree_file(bytes, Device);
    if (!tree.root)
        return 0;
    check(tree.root.get());
    const std::string written = tree_file_bytes(tree);
    CTree again(TTreeKey{'/', Device});
    again.root = parse_tree_file(written, Device);
    if (!again.root || tree_file_bytes(again) != written)
        __builtin_trap();
    return 0;
}
