// DirEnumerator: the names of one directory with their status, as a file
// listing needs them.  Filtering (hidden names, patterns, directories only)
// is the caller's; "." and ".." come through like every other name.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include "core/fileattr.h"
#include "core/westring.h"

struct DirEntryInfo {
    // The name as the system spells it (decode it with the round-trip
    // rule); valid until the next call of Next.
    const char* name;
    // The name's own status; for a symbolic link its target's, unless the
    // target does not exist (brokenLink), when it stays the link's own.
    struct stat st;
    bool isLink;
    bool brokenLink;
    unsigned attributes;  // FileAttributes of the above
};

class DirEnumerator {
public:
    DirEnumerator() = default;
    DirEnumerator(const DirEnumerator&) = delete;
    DirEnumerator& operator=(const DirEnumerator&) = delete;
    ~DirEnumerator() { Close(); }

    // Opens directory (a previous one is closed): 0 or the system error.
    int Open(const Westring& directory);
    // The next name: 0, ErrorNoMoreFiles at the end, or the system error
    // of the read.  Names whose status cannot be read are passed over.
    int Next(DirEntryInfo& out);
    void Close();
    bool IsOpen() const { return dir_ != nullptr; }

private:
    DIR* dir_ = nullptr;
    RealIds ids_{};  // taken when the directory is opened
};
