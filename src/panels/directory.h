// Directory: enumerates one directory of the file system into entries.
//
// The directory is opened once and every name is examined with fstatat
// on its descriptor, so a listing costs one status call per name (two for
// a symbolic link) and no path building.  Names are decoded from UTF-8 with
// the round-trip rule, so every name is listed and stays usable.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <memory>

#include "core/westring.h"
#include "panels/entry.h"

// Result codes beside the system's error numbers.
constexpr int NoMoreEntries = 0x40000001;
constexpr int MediumNotReady = 0x40000002;

// Search attributes of Directory::FindFirst.
enum DirectorySearch {
    SearchHidden = 0x0002,        // names beginning with "." (without it "." and ".." are skipped too)
    SearchDirectories = 0x0010,   // directories as well as files
    SearchAllocate = 0x10000,     // a new entry per result, owned by the caller
    SearchDirectoriesOnly = 0x20000,
    // What a panel reads: everything (0x0001, 0x0004 and 0x0020 are
    // accepted and have no effect).
    SearchPanel = 0x10037,
};

class Directory {
public:
    explicit Directory(const Westring& base = Westring());
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Opens the directory named by the directory part of spec (relative to
    // the base; "/" or "." when that is empty) and returns its first name
    // that matches the name part of spec (wild_simple).  0 and the entry,
    // NoMoreEntries, or the system's error number.  Without SearchAllocate
    // the entry is lent: it stays valid until the next call.
    int FindFirst(const Westring& spec, int mask, entry** result);
    int FindNext(entry** result);
    void FindEnd();
    // FindFirst then FindEnd: 0 when a name matches (an existence test).
    int Find(const Westring& spec, int mask);

    int error() const { return error_; }
    // The directory that FindFirst opened.
    const Westring& directory() const { return directory_; }

private:
    bool accept(const dirent& record, entry** result);
    void grow_scratch(std::size_t name_length);

    Westring base_;
    Westring directory_;
    Westring pattern_;
    bool match_all_ = true;
    int mask_ = 0;
    int error_ = 0;
    DIR* stream_ = nullptr;
    int fd_ = -1;
    // The lent entry, with room for a name of scratch_capacity_ characters.
    std::unique_ptr<unsigned char[]> scratch_;
    std::size_t scratch_capacity_ = 0;
    // The decoded name of the record being examined.
    std::unique_ptr<wchar_t[]> name_;
    std::size_t name_capacity_ = 0;
};

// "?" matches one character (not the end), "*" any run, anything else
// itself, case-sensitive.
bool wild_simple(const wchar_t* pattern, const wchar_t* name);

// The fields of an entry from a name's status; link tells that the name
// is a symbolic link (st then describes its target, or the link itself
// when the target is missing: dangling).
void fill_entry_fields(EntryFields& fields, const wchar_t* name, const struct stat& st, bool link, bool dangling);

// Decodes a name from UTF-8 into out (room for strlen(utf8) + 1
// characters); bytes that are not valid UTF-8 keep their own escape
// characters.  Returns the number of characters.
std::size_t decode_name(const char* utf8, wchar_t* out);
