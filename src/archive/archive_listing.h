// The table of contents of one archive: its items in one memory pool,
// sorted so that one directory level is a halving search plus a scan.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/archive_entry.h"
#include "core/memorypool.h"
#include "core/westring.h"

// What a reader knows of one stored item.
struct MemberInfo {
    std::int64_t size = -1;
    std::int64_t packed = -1;
    TimeStamp time{NoArchiveTime, 0};
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
    std::uint16_t attributes = 0;
    bool directory = false;
};

// One name of a directory level: a stored file, or a subdirectory named
// by the first component below the level of a deeper item.
struct ListedItem {
    const ArchiveEntry* source = nullptr;
    const wchar_t* name = nullptr;
    std::size_t name_length = 0;
    bool subdirectory = false;
};

class ArchiveListing {
public:
    ArchiveListing() = default;
    ArchiveListing(const ArchiveListing&) = delete;
    ArchiveListing& operator=(const ArchiveListing&) = delete;

    // Adds an item under its stored path (cleaned here; a directory item
    // names its directory with the whole path).
    void add(const Westring& stored_path, const MemberInfo& info);
    void sort();
    void clear();

    int count() const { return int(entries_.size()); }
    const ArchiveEntry& at(int i) const { return *entries_[i]; }
    std::size_t longest_name() const { return longest_name_; }

    // Where one level is being listed.
    struct Cursor {
        Westring level;
        int position = 0;
    };
    // Starts listing level ("" the root); false when no item lies at or
    // below it (the root always exists).
    bool first(const Westring& level, Cursor& cursor) const;
    // The next name of the level, in sorted order; false at its end.
    bool next(Cursor& cursor, ListedItem& item) const;

    // Sums of the sizes and packed sizes of all items that are not
    // directories (unknown sizes count nothing).
    void totals(std::int64_t& size, std::int64_t& packed) const;
    // Every directory path of the archive, stored or derived, each once,
    // parents before their children.
    std::vector<Westring> directories() const;

private:
    bool in_block(int i, const wchar_t* level, std::size_t length) const;
    int block_end(int from, const wchar_t* level, std::size_t length) const;
    const wchar_t* keep(const wchar_t* text, std::size_t length);

    // The one copy of a directory text that every item of it points to.
    const wchar_t* directory_text(const wchar_t* path, std::size_t length);

    MemoryPool pool_;
    std::vector<ArchiveEntry*> entries_;
    std::unordered_map<std::wstring_view, const wchar_t*> directory_texts_;
    const wchar_t* last_directory_ = nullptr;
    std::size_t longest_name_ = 0;
};
