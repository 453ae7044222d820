#include "panels/directory.h"

#include <cwchar>
#include <new>

#include "core/fileattr.h"

namespace {

constexpr std::size_t InitialNameRoom = 512;

}  // namespace

bool wild_simple(const wchar_t* pattern, const wchar_t* name) {
    // Greedy matching with one remembered star: on a mismatch the last "*"
    // takes one more character.  Never exponential, whatever the pattern.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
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
    while (*pattern == L'*')
        ++pattern;
    return *pattern == 0;
}

void DirToEntry(EntryFields& fields, const DirEntryInfo& info) {
    const std::uint16_t attributes = static_cast<std::uint16_t>(info.attributes);
    const bool directory = attributes & AttrDirectory;
    fields.size = directory ? 0 : static_cast<std::uint64_t>(info.st.st_size);
    fields.time = TimeStamp(info.st.st_mtim);
    fields.match_position = -1;
    fields.tree_node = nullptr;
    fields.owner = info.st.st_uid;
    fields.group = info.st.st_gid;
    fields.mode = info.st.st_mode;
    fields.attributes = attributes;
    fields.tagged = false;
    fields.was_tagged = false;
    fields.size_known = 0;
    fields.sort_class = sort_class_of(info.name.c_str(), attributes);
}

Directory::Directory(const Westring& base) : base_(base) {}

Directory::~Directory() { FindEnd(); }

void Directory::FindEnd() { enumerator_.Close(); }

void Directory::grow_scratch(std::size_t name_length) {
    if (name_length <= scratch_capacity_ && scratch_)
        return;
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
    pattern_ = path_pattern.mid(slash + 1);
    match_all_ = std::wcscmp(pattern_.c_str(), L"*") == 0;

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
    const wchar_t* name = info_.name.c_str();
    if (name[0] == L'.' && !(mask_ & SearchHidden))
        return false;
    if (!match_all_ && !wild_simple(pattern_.c_str(), name))
        return false;
    const bool directory = info_.attributes & AttrDirectory;
    if ((mask_ & SearchDirectoriesOnly) && !directory)
        return false;
    if (!(mask_ & (SearchDirectories | SearchDirectoriesOnly)) && directory)
        return false;

    EntryFields fields;
    DirToEntry(fields, info_);
    const std::size_t length = std::wcslen(name);
    if (mask_ & SearchAllocate) {
        *result = entry::create(fields, name, length);
    } else {
        grow_scratch(length);
        *result = entry::place(scratch_.get(), fields, name, length);
    }
    return true;
}

int Directory::Find(const Westring& path_pattern, int mask) {
    entry* found = nullptr;
    const int code = FindFirst(path_pattern, mask & ~SearchAllocate, &found);
    FindEnd();
    return code;
}
