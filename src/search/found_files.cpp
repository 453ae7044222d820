/*
 * Builds found records in the store's own pool and keeps pointers to them; since DestroyObject
 * does nothing, DestroyAll only empties the pointer list and the pool's Clear frees the records.
 */
#include "search/found_files.h"

#include <vector>

#include "panels/sort.h"

entry* FFEntryStore::Add(const qv::EntryFields& found, const Westring& path, std::int64_t match) {
    entry* e = entry::create_in(pool_, found, path.c_str(), std::size_t(path.strlen()));
    e->match_position = match;
    e->tagged = false;
    AddObject(e);
    return e;
}

void FFEntryStore::Clear() {
    DestroyAll();
    pool_.Clear();
}

std::uint64_t FFEntryStore::TotalSize() const {
    std::uint64_t total = 0;
    for (const entry* e : *this)
        if (!e->is_directory())
            total += e->size;
    return total;
}

void FFEntryStore::Sort(int order) {
    std::vector<entry*> records;
    for (entry* e : *this)
        records.push_back(e);
    qv::sort_entries(records.data(), int(records.size()), order);
    // The records survive DestroyAll and are added back in sorted order.
    DestroyAll();
    for (entry* e : records)
        AddObject(e);
}
