/*
 * Reads symbolic link targets with readlink and caches them in a sorted collection keyed by the
 * link's path, compared with fncompare, so each path's target is read from the file system at most
 * once per cache.
 */
#include "panels/link_target_cache.h"

#include <unistd.h>

#include <vector>

#include "core/nls.h"

namespace qv {

Westring read_link_target(const Westring& path) {
    const Estring name = path.ToUTF8();
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink(name.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return Westring();
        // readlink adds no terminator and returns at most the buffer size, so a count equal to the
        // size may be a cut target: the buffer doubles (256, 512, ...) and the read repeats.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            Westring target;
            target.FromUTF8(buffer.data(), static_cast<std::size_t>(n));
            return target;
        }
        buffer.resize(buffer.size() * 2);  // the target may have been cut
    }
}

}  // namespace qv

int CLinkTargetCache::compare(const Westring* a, const Westring* b) const {
    return fncompare(a->c_str(), b->c_str());
}

const Westring& CLinkTargetCache::GetLinkTarget(const Westring& path) {
    // An unreadable link is stored with an empty target as well, so it is not read again; the
    // returned reference points into the stored item.
    if (TLinkTargetCacheEntry* known = FindItem(path))
        return known->target;
    auto* item = new TLinkTargetCacheEntry{path, qv::read_link_target(path)};
    AddItem(item);
    return item->target;
}
