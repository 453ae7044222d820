/*
 * Builds and queries the sorted table of an archive's items. add cleans each stored path and
 * splits it into a directory text and a name, and the pool holds both. Each directory text is
 * stored once in directory_texts_, so entries of one directory share one pointer, which sort
 * ranks. sort must run after the adds and before first and next. Those two rely on entries being
 * ordered by compare_archive_directories, then by name, with a level and everything below it
 * forming one contiguous run. clear frees the pool and with it every text pointer handed out.
 */
#include "archive/archive_listing.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>

#include "archive/member_path.h"
#include "core/nls.h"

namespace {

// Requires a to end exactly at length. For example, "docs" against "docs/x.txt" with length 4 is
// true, and "docsx" against it is false.
bool directory_equals(const wchar_t* a, const wchar_t* b, std::size_t length) {
    return std::wcsncmp(a, b, length) == 0 && a[length] == 0;
}

}  // namespace

// The NUL-terminated copy lives in the pool until clear, so entries can point at it without owning
// it.
const wchar_t* ArchiveListing::keep(const wchar_t* text, std::size_t length) {
    auto* copy = static_cast<wchar_t*>(pool_.Alloc((length + 1) * sizeof(wchar_t), alignof(wchar_t)));
    std::wmemcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// The map key views the pool copy itself, so the key stays valid after the caller's buffer is
// gone.
const wchar_t* ArchiveListing::directory_text(const wchar_t* path, std::size_t length) {
    const auto found = directory_texts_.find(std::wstring_view(path, length));
    if (found != directory_texts_.end())
        return found->second;
    const wchar_t* text = keep(path, length);
    directory_texts_.emplace(std::wstring_view(text, length), text);
    return text;
}

void ArchiveListing::add(const Westring& stored_path, const MemberInfo& info) {
    const MemberPath clean = clean_member_path(stored_path);
    const wchar_t* path = clean.path.c_str();
    const std::size_t length = clean.path.strlen();
    // A directory item names its directory with the whole path.
    std::size_t split = length, name_start = length;
    if (!info.directory) {
        const wchar_t* slash = std::wcsrchr(path, L'/');
        split = slash ? std::size_t(slash - path) : 0;
        name_start = slash ? split + 1 : 0;
    }
    // Items come grouped by directory in most archives: the last one is
    // looked up first.
    if (!last_directory_ || !directory_equals(last_directory_, path, split))
        last_directory_ = directory_text(path, split);
    auto* e = static_cast<ArchiveEntry*>(pool_.Alloc(sizeof(ArchiveEntry), alignof(ArchiveEntry)));
    e->directory = last_directory_;
    e->name = keep(path + name_start, length - name_start);
    e->size = info.size;
    e->packed = info.packed;
    e->time = info.time;
    e->owner = info.owner;
    e->group = info.group;
    e->mode = info.mode;
    // Bit 0x10 marks a directory item; totals skips such items.
    e->attributes = std::uint16_t(info.attributes | (info.directory ? 0x10 : 0));
    e->dot_slash = clean.dot_slash;
    e->leaves_tree = clean.leaves_tree;
    e->absolute = clean.absolute;
    // The length of the whole cleaned path is used here, not just the name.
    longest_name_ = std::max(longest_name_, length);
    entries_.push_back(e);
}

void ArchiveListing::sort() {
    // Each directory text is kept once, so the directories are ranked once
    // and the items grouped by rank (keeping their order), leaving only
    // the names of one directory to compare character by character.
    std::vector<const wchar_t*> ranked;
    // Sorting works on pointers because every entry's directory is the single copy held in
    // directory_texts_, and rank_of relies on the same pointer identity.
    ranked.reserve(directory_texts_.size());
    for (const auto& text : directory_texts_)
        ranked.push_back(text.second);
    std::sort(ranked.begin(), ranked.end(),
              [](const wchar_t* a, const wchar_t* b) { return compare_archive_directories(a, b) < 0; });
    std::unordered_map<const wchar_t*, std::size_t> rank_of;
    rank_of.reserve(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i)
        rank_of.emplace(ranked[i], i);
    // Where each directory's group begins, then the items placed in it.
    std::vector<std::size_t> group_start(ranked.size() + 1, 0);
    // This is a counting placement. For example, 2 items in "" (rank 0) and 3 in "docs" (rank 1)
    // give counts [0,2,3] and then starts [0,2,5], so fill begins at 0 and 2.
    for (const ArchiveEntry* e : entries_)
        ++group_start[rank_of[e->directory] + 1];
    for (std::size_t i = 1; i < group_start.size(); ++i)
        group_start[i] += group_start[i - 1];
    std::vector<ArchiveEntry*> grouped(entries_.size());
    std::vector<std::size_t> fill(group_start.begin(), group_start.end() - 1);
    for (ArchiveEntry* e : entries_)
        grouped[fill[rank_of[e->directory]]++] = e;
    entries_.swap(grouped);
    // stable_sort keeps items with equal names in the order they were added.
    for (std::size_t g = 0; g + 1 < group_start.size(); ++g)
        std::stable_sort(
            entries_.begin() + std::ptrdiff_t(group_start[g]),
            entries_.begin() + std::ptrdiff_t(group_start[g + 1]),
            [](const ArchiveEntry* a, const ArchiveEntry* b) { return fncompare(a->name, b->name) < 0; });
}

void ArchiveListing::clear() {
    entries_.clear();
    directory_texts_.clear();
    pool_.Clear();
    // last_directory_ would point into the freed pool if it were left set.
    last_directory_ = nullptr;
    longest_name_ = 0;
}

bool ArchiveListing::in_block(int i, const wchar_t* level, std::size_t length) const {
    if (length == 0)
        return true;
    const wchar_t* d = entries_[i]->directory;
    // For level "docs", this matches "docs" and "docs/sub" but not "docsx".
    return std::wcsncmp(d, level, length) == 0 && (d[length] == 0 || d[length] == L'/');
}

int ArchiveListing::block_end(int from, const wchar_t* level, std::size_t length) const {
    // A binary search, valid only because the entries matching the prefix form one run starting at
    // from.
    auto end = std::partition_point(entries_.begin() + from, entries_.end(), [&](const ArchiveEntry* e) {
        const wchar_t* d = e->directory;
        return std::wcsncmp(d, level, length) == 0 && (d[length] == 0 || d[length] == L'/');
    });
    return int(end - entries_.begin());
}

bool ArchiveListing::first(const Westring& level, Cursor& cursor) const {
    cursor.level = level;
    // The search finds the first entry whose directory does not sort before level, which is where
    // the level's run begins.
    auto start = std::partition_point(entries_.begin(), entries_.end(), [&](const ArchiveEntry* e) {
        return compare_archive_directories(e->directory, level.c_str()) < 0;
    });
    cursor.position = int(start - entries_.begin());
    if (level.empty())
        return true;
    return cursor.position < count() && in_block(cursor.position, level.c_str(), level.strlen());
}

bool ArchiveListing::next(Cursor& cursor, ListedItem& item) const {
    const wchar_t* level = cursor.level.c_str();
    const std::size_t length = cursor.level.strlen();
    while (cursor.position < count() && in_block(cursor.position, level, length)) {
        const ArchiveEntry* e = entries_[cursor.position];
        // Steps over the "/" after the level; at the root, length is 0 and nothing is skipped.
        const wchar_t* below = e->directory + length + (length > 0 && e->directory[length] == L'/' ? 1 : 0);
        if (*below == 0) {
            ++cursor.position;
            // A directory item stored for this very level has an empty name and is not listed. A
            // directory item of a deeper directory is reached below as a subdirectory, so stored
            // and derived subdirectories appear once.
            if (e->name[0] == 0)
                continue;  // the item of the level itself
            item = ListedItem{e, e->name, std::wcslen(e->name), false};
            return true;
        }
        const wchar_t* slash = std::wcschr(below, L'/');
        const std::size_t sub_length = slash ? std::size_t(slash - below) : std::wcslen(below);
        // For example, level "docs" and directory "docs/sub/deep" give below "sub/deep" and
        // sub_length 3. The name is "sub", and prefix 8 makes block_end skip everything under
        // "docs/sub".
        item = ListedItem{e, below, sub_length, true};
        // Past everything below that subdirectory.
        const std::size_t prefix = std::size_t(below - e->directory) + sub_length;
        cursor.position = block_end(cursor.position, e->directory, prefix);
        return true;
    }
    return false;
}

void ArchiveListing::totals(std::int64_t& size, std::int64_t& packed) const {
    size = 0;
    packed = 0;
    for (const ArchiveEntry* e : entries_) {
        if (e->attributes & 0x10)
            continue;
        // An unknown size of -1 adds nothing.
        size += std::max<std::int64_t>(e->size, 0);
        packed += std::max<std::int64_t>(e->packed, 0);
    }
}

std::vector<Westring> ArchiveListing::directories() const {
    std::set<std::wstring> seen;
    for (const auto& text : directory_texts_) {
        std::wstring path(text.first);
        // The directory and every ancestor of it.
        while (!path.empty() && seen.insert(path).second) {
            const std::size_t slash = path.rfind(L'/');
            path.resize(slash == std::wstring::npos ? 0 : slash);
        }
    }
    std::vector<Westring> result;
    result.reserve(seen.size());
    for (const std::wstring& path : seen)
        result.emplace_back(path.c_str());
    std::sort(result.begin(), result.end(), [](const Westring& a, const Westring& b) {
        return compare_archive_directories(a.c_str(), b.c_str()) < 0;
    });
    return result;
}
