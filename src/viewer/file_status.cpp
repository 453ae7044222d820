/*
 * Keeps the process-wide store of per-file records, compared with wcscmp, and makes an empty
 * record for a path on first request.
 */
#include "viewer/file_status.h"

#include <cwchar>

FileStatusStore fileStatusStore;

int FileStatusStore::compare(const Westring* a, const Westring* b) const {
    return std::wcscmp(a->c_str(), b->c_str());
}

HISTREC& FileStatusStore::Get(const Westring& path) {
    if (HISTREC* found = Find(path))
        return *found;
    auto* record = new HISTREC;
    record->fileName = path;
    AddItem(record);
    return *record;
}
