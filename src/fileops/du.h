// Directory sizes: the bytes under the tagged directories of a panel (or
// its current directory), counted into their entries and the panel's
// tagged total, with a " Reading Directories " window that shows the
// count as it goes.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/westring.h"

struct PANEL;
struct TREENODE;
class CTree;

// What a count has met so far.
struct DirectoryUsage {
    std::atomic<std::uint64_t> directories{0};
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> bytes{0};
    // Directories that could not be listed, skipped.
    std::atomic<std::uint64_t> unreadable{0};
};

// Adds the bytes of the files below path (hidden ones included; links
// counted as files of no size, never followed) to usage.  No directory is
// entered twice and the kernel's pseudo file systems are left out; an
// unreadable directory is counted and skipped.  False when Esc, tested
// after each directory, or the Break key abandoned the count.  reading
// (may be null) is called with each directory before it is read.  With a
// tree and the node of path in it, every directory counted completely
// keeps its total in its node (made when missing).
using DirectoryReadHook = void (*)(void* context, const Westring& path);
bool dirUsage(const Westring& path, DirectoryUsage& usage, DirectoryReadHook reading = nullptr,
              void* context = nullptr, CTree* tree = nullptr, TREENODE* node = nullptr);

// Counts the panel's tagged directories (without tags: the current entry
// when it is a directory) and gives each its total, correcting the
// panel's tagged total.  With SizeCountPause on and quiet off, the window
// stays until OK.  False when the user abandoned the count; the entries
// counted before keep their totals.  The totals go into the panel's tree
// too, which is written, and a panel sorted by size is sorted again.
bool du(PANEL* panel, bool quiet);
