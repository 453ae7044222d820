// Directory: enumerates one directory of the file system into entries,
// with the search rules of a listing (hidden names, a name pattern,
// directories only or not at all) on top of the core enumerator, which
// examines each name with fstatat on the open directory and decodes it with
// the round-trip rule, so every name is listed and stays usable.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>

#include "core/direnum.h"
#include "core/memorypool.h"
#include "core/oserror.h"
#include "core/westring.h"
#include "panels/entry.h"

namespace qv {
// Search attributes of Directory::FindFirst.
enum DirectorySearch {
    SearchHidden = 0x0002,       // names beginning with "." (without it "." and ".." are skipped too)
    SearchDirectories = 0x0010,  // directories as well as files
    SearchAllocate = 0x10000,    // a new entry per result, owned by the caller
    SearchDirectoriesOnly = 0x20000,
    // What a panel reads: everything (0x0001, 0x0004 and 0x0020 are
    // accepted and have no effect).
    SearchPanel = 0x10037,
};
}  // namespace qv

class Directory {
public:
    explicit Directory(const Westring& base = Westring());
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Opens the directory named by the directory part of path_pattern (relative to
    // the base; "/" or "." when that is empty) and returns its first name
    // that matches the name part of path_pattern (wild_simple).  0 and the entry,
    // ErrorNoMoreFiles, or the system's error number.  Without SearchAllocate
    // the entry is lent: it stays valid until the next call.
    int FindFirst(const Westring& path_pattern, int mask, entry** result);
    int FindNext(entry** result);
    void FindEnd();
    // FindFirst then FindEnd: 0 when a name matches (an existence test).
    int Find(const Westring& path_pattern, int mask);

    // Builds every result in pool from now on (it lives as long as the
    // pool) instead of lending the scratch entry or allocating it singly.
    void BuildIn(MemoryPool* pool) { pool_ = pool; }

    int error() const { return error_; }
    // The directory that FindFirst opened.
    const Westring& directory() const { return directory_; }

private:
    bool accept(entry** result);
    // Room for an entry whose name has at most name_length characters:
    // in the pool, on the heap or in the scratch entry, as the search
    // asks; give_back returns it when the name is not taken after all.
    void* room_for(std::size_t name_length);
    void give_back(entry* e);
    void grow_scratch(std::size_t name_length);

    Westring base_;
    Westring directory_;
    Westring pattern_;
    bool match_all_ = true;
    int mask_ = 0;
    int error_ = 0;
    qv::DirEnumerator enumerator_;
    qv::DirEntryInfo info_;
    // The lent entry, with room for a name of scratch_capacity_ characters.
    std::unique_ptr<unsigned char[]> scratch_;
    std::size_t scratch_capacity_ = 0;
    MemoryPool* pool_ = nullptr;
};

// "?" matches one character (not the end), "*" any run, anything else
// itself, case-sensitive.
bool wild_simple(const wchar_t* pattern, const wchar_t* name);

// Fills the fields of e, whose name is set, for a listed name: its status
// is the target's for a symbolic link, or the link's own when the target
// is missing.
void DirToEntry(entry& e, const qv::DirEntryInfo& info);
