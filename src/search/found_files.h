// The list of found files: entry records whose name is the full path of
// the match and whose match position holds what the content search said.
// The records come from the list's own pool, so a new search frees the old
// list at once.
#pragma once

#include <cstdint>

#include "core/memorypool.h"
#include "core/objectstore.h"
#include "core/westring.h"
#include "panels/entry.h"

// Match positions besides an offset.
constexpr std::int64_t NoTextAsked = -2;
constexpr std::int64_t CannotOpen = -3;

class FFEntryStore : public TObjectStore<entry> {
public:
    ~FFEntryStore() override { DestroyAll(); }

    // The records live in the pool; DestroyAll forgets them.
    void DestroyObject(entry*) override {}

    // Appends a record with the fields of found, path as its name and the
    // match result.
    entry* Add(const qv::EntryFields& found, const Westring& path, std::int64_t match);
    // Empties the list and frees every record.
    void Clear();

    // Sorts the records by a panel sort order (SortType).
    void Sort(int order);

    // The sum of the sizes of the records.
    std::uint64_t TotalSize() const;

private:
    MemoryPool pool_;
};
