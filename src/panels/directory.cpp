/*
 * Lists one directory into entry records with name-pattern and type filters. FindFirst splits the
 * pattern, resolves the directory against base_ and opens the enumerator; FindNext pulls names
 * until accept takes one. accept places the entry in the pool, on the heap or in the shared
 * scratch buffer, as BuildIn and the mask choose, and gives the room back when the pattern rejects
 * the name. FindEnd closes the enumerator and is also called by FindFirst and the destructor, so
 * one Directory can serve search after search.
 */
#include "panels/directory.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "core/fileattr.h"

using qv::AttrDirectory;
using qv::SearchAllocate;
using qv::SearchDirectories;
using qv::SearchDirectoriesOnly;
using qv::SearchHidden;
using qv::sort_class_of;

namespace {

constexpr std::size_t InitialNameRoom = 512;

}  // namespace

bool wild_simple(const wchar_t* pattern, const wchar_t* name) {
    // Greedy matching with one remembered star: on a mismatch the last "*"
    // takes one more character.  Never exponential, whatever the pattern.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    // "a*c" against "abdc": the star remembers "bdc", "c" fails on b and then d as resume
    // advances, and matches the last character.
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != 0 && (*pattern == L'?' || *pattern == *name)) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (*pattern == L'*')
        ++pattern;
    return *pattern == 0;
}

void DirToEntry(entry& e, const qv::DirEntryInfo& info) {
    const std::uint16_t attributes = static_cast<std::uint16_t>(info.attributes);
    const bool directory = attributes & AttrDirectory;
    // Directories get size 0 whatever st_size holds.
    e.size = directory ? 0 : static_cast<std::uint64_t>(info.st.st_size);
    e.time = TimeStamp(info.st.st_mtim);
    e.match_position = -1;
    e.tree_node = nullptr;
    e.owner = info.st.st_uid;
    e.group = info.st.st_gid;
    e.mode = info.st.st_mode;
    e.attributes = attributes;
    e.tagged = false;
    e.was_tagged = false;
    e.size_known = 0;
    e.sort_class = sort_class_of(e.name(), attributes);
}

Directory::Directory(const Westring& base) : base_(base) {}

Directory::~Directory() { FindEnd(); }

void Directory::FindEnd() { enumerator_.Close(); }

void Directory::grow_scratch(std::size_t name_length) {
    // A scratch buffer that is already large enough is reused, so the entry lent by the previous
    // call is overwritten.
    if (name_length <= scratch_capacity_ && scratch_)
        return;
    // Doubling from 512: a name of 1500 characters gets room for 2048.
    std::size_t room = scratch_capacity_ == 0 ? InitialNameRoom : scratch_capacity_;
    while (room < name_length)
        room *= 2;
    scratch_.reset(new unsigned char[entry::bytes_for(room)]);
    scratch_capacity_ = room;
}

int Directory::FindFirst(const Westring& path_pattern, int mask, entry** result) {
    FindEnd();
    mask_ = mask;
    const int slash = path_pattern.rchr(L'/');
    const Westring dir_part = slash < 0 ? Westring() : path_pattern.left(slash);
    // With no slash, rchr gives -1, so mid(0) is the whole pattern and dir_part is empty.
    pattern_ = path_pattern.mid(slash + 1);
    match_all_ = std::wcscmp(pattern_.c_str(), L"*") == 0;

    // An absolute directory part ignores base_, and a relative one is joined to it; when both are
    // empty, "/" is used for base "/" or a pattern such as "/x" (slash at 0), otherwise ".".
    if (!dir_part.empty() && dir_part[0] == L'/')
        directory_ = dir_part;
    else if (dir_part.empty())
        directory_ = base_;
    else if (base_.empty())
        directory_ = dir_part;
    else
        directory_ = base_.AppendBackslash() + dir_part;
    if (directory_.empty())
        directory_ = (std::wcscmp(base_.c_str(), L"/") == 0 || slash == 0) ? L"/" : L".";

    if (const int code = enumerator_.Open(directory_))
        return error_ = code;
    return FindNext(result);
}

int Directory::FindNext(entry** result) {
    // After FindEnd or a failed open, FindNext reports no more files rather than reading a closed
    // enumerator.
    if (!enumerator_.IsOpen())
        return error_ = ErrorNoMoreFiles;
    for (;;) {
        if (const int code = enumerator_.Next(info_))
            return error_ = code;
        if (accept(result))
            return error_ = 0;
    }
}

bool Directory::accept(entry** result) {
    const char* name = info_.name;
    // Without SearchHidden every dot name is skipped, "." and ".." included.
    if (name[0] == '.' && !(mask_ & SearchHidden))
        return false;
    const bool directory = info_.attributes & AttrDirectory;
    if ((mask_ & SearchDirectoriesOnly) && !directory)
        return false;
    // Directories are skipped unless one of the two directory bits is set.
    if (!(mask_ & (SearchDirectories | SearchDirectoriesOnly)) && directory)
        return false;

    // A name decodes to at most as many characters as it has bytes.
    const std::size_t bytes = std::strlen(name);
    // Room is reserved for as many characters as the name has bytes, and the name is decoded
    // before matching because the pattern is wide.
    entry* e = entry::place_utf8(room_for(bytes), name, bytes);
    if (!match_all_ && !wild_simple(pattern_.c_str(), e->name())) {
        give_back(e);
        return false;
    }
    DirToEntry(*e, info_);
    // Shrinks the pool allocation to the decoded name's length, which may be shorter than the byte
    // count reserved.
    if (pool_)
        pool_->Trim(e, entry::bytes_for(e->name_length));
    *result = e;
    return true;
}

void* Directory::room_for(std::size_t name_length) {
    if (pool_)
        return pool_->Alloc(entry::bytes_for(name_length), alignof(entry));
    if (mask_ & SearchAllocate)
        return ::operator new(entry::bytes_for(name_length));
    grow_scratch(name_length);
    return scratch_.get();
}

void Directory::give_back(entry* e) {
    // A rejected pool entry is trimmed to 0 bytes, and a scratch entry needs nothing, since the
    // buffer is simply reused.
    if (pool_)
        pool_->Trim(e, 0);
    else if (mask_ & SearchAllocate)
        entry::destroy(e);
}

int Directory::Find(const Westring& path_pattern, int mask) {
    entry* found = nullptr;
    // SearchAllocate is cleared, so the test builds its entry in the pool or the scratch buffer
    // and never allocates one that nobody frees.
    const int code = FindFirst(path_pattern, mask & ~SearchAllocate, &found);
    FindEnd();
    return code;
}
