// The targets of the symbolic links a panel shows, read once per listing.
#pragma once

#include "core/sortedcollection.h"
#include "core/westring.h"

struct TLinkTargetCacheEntry {
    Westring path;    // the link's full path
    Westring target;  // what it points to, as stored in the link
};

class CLinkTargetCache : public TSortedCollection<TLinkTargetCacheEntry, Westring> {
public:
    CLinkTargetCache() = default;

    // The cached target of the link at path, read from the file system
    // the first time it is asked for; empty when the link cannot be read.
    const Westring& GetLinkTarget(const Westring& path);

    const Westring* KeyOf(const TLinkTargetCacheEntry* item) const override { return &item->path; }
    int compare(const Westring* a, const Westring* b) const override;
};

namespace qv {
// The target of the symbolic link at path, or the empty string.
Westring read_link_target(const Westring& path);
}  // namespace qv
