#include "panels/directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <new>

#include "core/utf8.h"

namespace {

constexpr std::size_t InitialNameRoom = 512;

bool is_dot_or_dotdot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The process's real ids, which decide whether an entry counts as
// writable for this user.
struct RealIds {
    uid_t uid = getuid();
    gid_t gid = getgid();
};

const RealIds& real_ids() {
    static const RealIds ids;
    return ids;
}

bool writable_for_user(const struct stat& st) {
    const RealIds& ids = real_ids();
    if (st.st_mode & S_IWOTH)
        return true;
    if ((st.st_mode & S_IWGRP) && st.st_gid == ids.gid)
        return true;
    return (st.st_mode & S_IWUSR) && st.st_uid == ids.uid;
}

}  // namespace

std::size_t decode_name(const char* utf8, wchar_t* out) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t n = 0;
    std::size_t left = std::strlen(utf8);
    while (left > 0) {
        if (*s < 0x80) {  // the common case: plain ASCII
            out[n++] = *s++;
            --left;
            continue;
        }
        bool valid = false;
        const std::size_t used = Utf8DecodeOne(s, left, &out[n++], &valid);
        s += used;
        left -= used;
    }
    out[n] = 0;
    return n;
}

bool wild_simple(const wchar_t* pattern, const wchar_t* name) {
    // Greedy matching with one remembered star: on a mismatch the last "*"
    // takes one more character.  Linear in practice, never exponential.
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

void fill_entry_fields(EntryFields& fields, const wchar_t* name, const struct stat& st, bool link, bool dangling) {
    std::uint16_t attributes = 0;
    if (link)
        attributes |= AttrLink;
    if (dangling)
        attributes |= AttrDanglingLink;
    if (name[0] == L'.' && !is_dotdot(name))
        attributes |= AttrHidden;
    if (!writable_for_user(st))
        attributes |= AttrReadOnly;
    const bool directory = S_ISDIR(st.st_mode) && !dangling;
    if (directory)
        attributes |= AttrDirectory;
    fields.size = directory ? 0 : static_cast<std::uint64_t>(st.st_size);
    fields.time = TimeStamp(st.st_mtim);
    fields.match_position = -1;
    fields.tree_node = nullptr;
    fields.owner = st.st_uid;
    fields.group = st.st_gid;
    fields.mode = st.st_mode;
    fields.attributes = attributes;
    fields.tagged = false;
    fields.was_tagged = false;
    fields.size_known = 0;
    fields.sort_class = sort_class_of(name, attributes);
}

Directory::Directory(const Westring& base) : base_(base) {}

Directory::~Directory() { FindEnd(); }

void Directory::FindEnd() {
    if (stream_ != nullptr)
        closedir(stream_);
    stream_ = nullptr;
    fd_ = -1;
}

void Directory::grow_scratch(std::size_t name_length) {
    if (name_length <= scratch_capacity_ && scratch_)
        return;
    std::size_t room = scratch_capacity_ == 0 ? InitialNameRoom : scratch_capacity_;
    while (room < name_length)
        room *= 2;
    scratch_.reset(new unsigned char[entry::bytes_for(room)]);
    scratch_capacity_ = room;
}

int Directory::FindFirst(const Westring& spec, int mask, entry** result) {
    FindEnd();
    mask_ = mask;
    const int slash = spec.rchr(L'/');
    const Westring dir_part = slash < 0 ? Westring() : spec.left(slash);
    pattern_ = spec.mid(slash + 1);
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
        directory_ = (base_ == Westring(L"/") || spec[0] == L'/' || slash == 0) ? L"/" : L".";

    stream_ = opendir(directory_.ToUTF8().c_str());
    if (stream_ == nullptr)
        return error_ = errno;
    fd_ = dirfd(stream_);
    return FindNext(result);
}

int Directory::FindNext(entry** result) {
    if (stream_ == nullptr)
        return error_ = NoMoreEntries;
    for (;;) {
        errno = 0;
        const dirent* record = readdir(stream_);
        if (record == nullptr)
            return error_ = errno != 0 ? errno : NoMoreEntries;
        if (accept(*record, result))
            return error_ = 0;
    }
}

bool Directory::accept(const dirent& record, entry** result) {
    const char* raw = record.d_name;
    if (raw[0] == '.' && !(mask_ & SearchHidden))
        return false;

    // A name decodes to at most one character per byte.
    const std::size_t bytes = std::strlen(raw);
    if (bytes + 1 > name_capacity_) {
        name_capacity_ = bytes + 1 < InitialNameRoom ? InitialNameRoom : bytes + 1;
        name_.reset(new wchar_t[name_capacity_]);
    }
    wchar_t* name = name_.get();
    const std::size_t length = decode_name(raw, name);
    if (!match_all_ && !wild_simple(pattern_.c_str(), name))
        return false;

    // Types the directory itself reports let a search for (or without)
    // directories skip a status call.
    const bool want_files = !(mask_ & SearchDirectoriesOnly);
    const bool want_dirs = (mask_ & (SearchDirectories | SearchDirectoriesOnly)) != 0;
    if (!want_files && record.d_type != DT_UNKNOWN && record.d_type != DT_DIR && record.d_type != DT_LNK)
        return false;
    if (!want_dirs && record.d_type == DT_DIR && !is_dot_or_dotdot(raw))
        return false;

    struct stat st;
    if (fstatat(fd_, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;  // gone meanwhile, or not ours to see: left out silently
    const bool link = S_ISLNK(st.st_mode);
    bool dangling = false;
    if (link) {
        struct stat target;
        if (fstatat(fd_, raw, &target, 0) == 0)
            st = target;
        else
            dangling = true;
    }
    const bool directory = S_ISDIR(st.st_mode) && !dangling;
    if (!want_files && !directory)
        return false;
    if (!want_dirs && directory)
        return false;

    EntryFields fields;
    fill_entry_fields(fields, name, st, link, dangling);
    if (mask_ & SearchAllocate) {
        *result = entry::create(fields, name, length);
    } else {
        grow_scratch(length);
        *result = entry::place(scratch_.get(), fields, name, length);
    }
    return true;
}

int Directory::Find(const Westring& spec, int mask) {
    entry* found = nullptr;
    const int code = FindFirst(spec, mask & ~SearchAllocate, &found);
    FindEnd();
    return code;
}
