// The tree file: one tree saved so that it need not be scanned at each
// start.  Bytes 0 to 3 hold the tree's device number (little-endian), then
// one line per directory in pre-order, the root first: a character "0" plus
// the depth, the name in UTF-8, a line feed.
//
// The file comes from outside the program: every record is checked, and a
// file that is damaged anywhere gives no tree at all (the tree is scanned
// again), never a half-read or malformed one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/westring.h"

struct TREENODE;
class CTree;

// The longest line a record may have, its line feed included.
constexpr std::size_t MaxTreeRecord = 300;
// The largest tree file the program reads.
constexpr std::size_t MaxTreeFileSize = std::size_t{256} << 20;

// Where the tree file lives: "qv2tree.dat" in the TreeDir setting's
// directory, else ".qvl/devira.dat" in the home directory (the directory
// made, mode 0700, when missing).
Westring tree_fname();

// The file's bytes for a sorted tree.  A name that cannot stand on a line
// of its own (it holds a line feed or carriage return, or is too long for
// a record) is left out with everything below it; a later scan shows it.
std::string tree_file_bytes(const CTree& tree);

// The tree in bytes when they hold a well-formed tree of device; null for
// a foreign or damaged file.  New nodes are expanded as the ExpandedTrees
// setting says; the root always.
std::unique_ptr<TREENODE> parse_tree_file(std::string_view bytes, std::uint32_t device);
