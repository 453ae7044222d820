// The walk of a directory tree behind File Find: every entry whose name
// the mask expression accepts (and, when a text is asked for, every
// regular file that contains it) is handed to the caller.
//
// Directories are visited depth first with siblings in name order.  The
// walk never follows a symbolic link into a directory and enters each
// directory (device and inode) once, so neither links nor bind mounts can
// make it loop; it does not descend into pseudo file systems (proc, sysfs,
// devtmpfs, cgroup and the like) and does not read their files; a
// directory it cannot list is counted and passed over.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "core/direnum.h"
#include "core/fileattr.h"
#include "core/westring.h"
#include "panels/entry.h"
#include "panels/mask.h"
#include "search/content_filter.h"

struct FileScanOptions {
    Westring start;  // the directory the walk begins in
    qv::Mask mask;
    Westring text;  // empty: names only
    bool recurse = true;
    bool hidden = true;  // list and enter names beginning with "."
    bool caseSensitive = false;
    bool wholeWord = false;
    int codePage = 0;  // of 8-bit files; 0: the default text code page
};

class FileScanListener {
public:
    virtual ~FileScanListener() = default;
    // The walk lists this directory now.
    virtual void Entering(const Westring& directory) {}
    // One more name was looked at.
    virtual void Examined() {}
    // A match: its fields (named by the entry's own name), its full path
    // and where the text was found (NoTextAsked, CannotOpen or an offset).
    virtual void Found(const entry& match, const Westring& path, std::int64_t position) = 0;
};

class FileScan {
public:
    // abort is read between names; setting it ends the walk soon.
    FileScan(const FileScanOptions& options, const std::atomic<bool>& abort);

    // Walks the tree; false when it was aborted (or the Break key stopped
    // a content search, which also sets broken()).
    bool Run(FileScanListener& listener);

    bool broken() const { return broken_; }
    // Directories that could not be listed.
    int unreadableDirectories() const { return unreadable_; }

private:
    using FileId = std::pair<dev_t, ino_t>;

    // The queue's order: the panels' file-name order of the full paths.
    struct PathOrder {
        bool operator()(const Westring& a, const Westring& b) const;
    };

    struct Listed;

    void ListDirectory(const Westring& directory, FileScanListener& listener);
    // Looks at one name of the directory open as dirFd.
    void Examine(Listed& name, entry& e, const Westring& directory, FileScanListener& listener);
    // Whether a directory is entered: not yet visited, not a pseudo file
    // system.  Marks it visited.
    bool Enter(const struct stat& st);
    std::int64_t Contains(Listed& name, const Westring& path) const;
    bool Stopped() const { return abort_.load() || broken_; }

    const FileScanOptions& options_;
    const std::atomic<bool>& abort_;
    std::set<Westring, PathOrder> queue_;
    std::set<FileId> visited_;
    std::set<dev_t> pseudo_;
    std::unique_ptr<ContentFilter> filter_;
    bool namesOnly_;
    qv::RealIds ids_;
    bool broken_ = false;
    int unreadable_ = 0;
};

// The devices of the mounted pseudo file systems.
std::set<dev_t> PseudoFileSystemDevices();

// Text: the offset of its first match in the file, -2 when not there, -1
// when the Break key stopped the search, -3 when the file cannot be
// opened.  8-bit files are read in the viewer's code page.
std::int64_t check_containing(const Westring& path, const Westring& text, bool caseSensitive, bool wholeWord);
