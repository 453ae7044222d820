// The cursor positions a panel remembers, one per directory it left.
#pragma once

#include "core/sortedcollection.h"
#include "core/westring.h"

// Where the cursor stood in a directory when the panel left it.
struct TPanelPosition {
    Westring path;
    int top = 0;
    Westring name;  // the entry under the cursor
};

// The positions of one panel, keyed by the exact path; no limit.
class CPosStack : public TSortedCollection<TPanelPosition, Westring> {
public:
    // Remembers (or replaces) the position for path.
    void Store(const Westring& path, int top, const Westring& name);
    // The position remembered for path, or null.
    const TPanelPosition* Find(const Westring& path);

    const Westring* KeyOf(const TPanelPosition* item) const override { return &item->path; }
    int compare(const Westring* a, const Westring* b) const override;
};
