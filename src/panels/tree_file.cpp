/*
 * Reads and writes the tree file. The file holds four bytes of the device, least significant
 * first, then one record per node in preorder: a depth character ('0' plus the depth), the name in
 * UTF-8 and a newline. Write sorts the tree, serializes it and replaces the file. Load reads the
 * file, and parse_tree_file rebuilds the nodes, rejecting the whole file at the first damaged
 * record.
 */
#include "panels/tree_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/oserror.h"
#include "core/read_whole_file.h"
#include "core/replace_file.h"
#include "panels/tree.h"
#include "tui/config.h"
#include "tui/msgbox.h"

namespace {

constexpr char DepthZero = '0';

// Device 0x0801 is written as the bytes 01 08 00 00; get_device reads them back from the last byte
// to the first.
void put_device(std::string& out, std::uint32_t device) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((device >> (8 * i)) & 0xFF);
}

std::uint32_t get_device(std::string_view bytes) {
    std::uint32_t device = 0;
    for (int i = 3; i >= 0; --i)
        device = (device << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return device;
}

bool writable_name(const Estring& utf8) {
    // A record holds the depth character, the name and the newline, hence the + 2.
    return std::strpbrk(utf8.c_str(), "\n\r") == nullptr &&
           static_cast<std::size_t>(utf8.strlen()) + 2 <= MaxTreeRecord;
}

void put_records(std::string& out, const TREENODE* node, const Estring& name) {
    out += static_cast<char>(DepthZero + node->depth);
    out.append(name.c_str(), static_cast<std::size_t>(name.strlen()));
    out += '\n';
    // A child whose name cannot be written is skipped together with its whole subtree.
    for (const TREENODE* c = node->child; c; c = c->next) {
        const Estring child_name = c->name.ToUTF8();
        if (writable_name(child_name))
            put_records(out, c, child_name);
    }
}

// A name a record may carry below the root: not empty, no "/", not "." or
// "..", none of the characters that end a line.
bool acceptable_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\r") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

Westring tree_fname() {
    if (!config.TreeDir.empty())
        return config.TreeDir.AppendBackslash() + L"qv2tree.dat";
    const char* home = std::getenv("HOME");
    std::string directory = std::string(home && *home ? home : "/tmp") + "/.qvl";
    // A failing mkdir, as when the directory already exists, is ignored.
    mkdir(directory.c_str(), 0700);
    return Westring((directory + "/devira.dat").c_str());
}

std::string tree_file_bytes(const CTree& tree) {
    std::string out;
    put_device(out, tree.key.device);
    if (tree.root)
        put_records(out, tree.root.get(), Estring("/"));
    return out;
}

std::unique_ptr<TREENODE> parse_tree_file(std::string_view bytes, std::uint32_t device) {
    if (bytes.size() < 4 || get_device(bytes) != device)
        return nullptr;
    bytes.remove_prefix(4);
    std::unique_ptr<TREENODE> root;
    // The last node read at each depth below the current chain: a new node
    // goes after its depth's last one, or first under its parent.
    std::array<TREENODE*, MaxTreeDepth + 2> last{};
    int previous_depth = -1;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // A last record without a newline, or a record longer than MaxTreeRecord with its newline,
        // fails the whole file.
        if (end == std::string_view::npos || end + 1 > MaxTreeRecord)
            return nullptr;
        const std::string_view record = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (record.empty() || record[0] < DepthZero || record[0] > DepthZero + MaxTreeDepth)
            return nullptr;
        const int depth = record[0] - DepthZero;
        const std::string_view name = record.substr(1);
        // The first record must be at depth 0; its name is not read, and the root is always "/".
        if (!root) {
            if (depth != 0)
                return nullptr;
            root = std::make_unique<TREENODE>(Westring(L"/"), true);
            last[0] = root.get();
            previous_depth = 0;
            continue;
        }
        // A second root, a level skipped or a name no directory can have
        // is damage.
        if (depth == 0 || depth > previous_depth + 1 || !acceptable_name(name))
            return nullptr;
        Westring wide;
        wide.FromUTF8(name.data(), name.size());
        TREENODE* node = new_tree_node(wide);
        // Since a depth never exceeds the previous one plus one, last[depth - 1] holds the parent.
        // For "0/", "1usr", "2lib", "1var": lib becomes usr's first child, and var, at a depth no
        // deeper than lib's, goes after last[1], which is usr. Siblings keep the file's order.
        node->parent = last[depth - 1];
        node->depth = static_cast<std::uint8_t>(depth);
        if (depth > previous_depth)
            node->parent->child = node;
        else
            last[depth]->next = node;
        last[depth] = node;
        previous_depth = depth;
    }
    return root;
}

bool CTree::Load() {
    std::string bytes;
    std::unique_ptr<TREENODE> loaded;
    if (qv::ReadWholeFile(tree_fname(), bytes, MaxTreeFileSize) == 0)
        loaded = parse_tree_file(bytes, key.device);
    if (!loaded) {
        Reset();
        return false;
    }
    root = std::move(loaded);
    valid = true;
    changed = false;
    return true;
}

bool CTree::Write() {
    Sort();
    if (!root || !valid || transient)
        return true;
    const Westring path = tree_fname();
    // A failed write leaves changed set; Sort has run even when nothing is written.
    if (const int e = qv::ReplaceFile(path, tree_file_bytes(*this)); e != 0) {
        error(Westring(L"Error writing tree data file: ") + GetOSErrorMessage(e), path);
        return false;
    }
    changed = false;
    return true;
}
