// The labelled facts of the file-information window.
#pragma once

#include <cstdint>
#include <functional>

#include "core/objectstore.h"
#include "core/westring.h"

namespace qv {
struct FileInfoItem {
    Westring label;
    Westring value;
};
}  // namespace qv

class CFileInfoItems : public TObjectStore<qv::FileInfoItem> {
public:
    void Add(const Westring& label, const Westring& value) { AddObject(new qv::FileInfoItem{label, value}); }
};

namespace qv {
// How GetFileInfo shows what belongs to the layers above it.
struct FileInfoFormat {
    // The size as the window shows it; plain decimal digits when empty.
    std::function<Westring(std::uint64_t size)> size;
    // Link targets are cut to this many characters (the screen width
    // minus 20); no cut when 0 or less.
    int targetWidth = 0;
};
}  // namespace qv

// Appends to items, for name itself (a link is not followed): "Size",
// "Access Time", "Modified Time", "Changed Time", "Mode", "Hard Links",
// "Type", "Target" (links only), "Owner", "Group".  False, and nothing
// added, when name has no status.
bool GetFileInfo(const Westring& name, CFileInfoItems& items, const qv::FileInfoFormat& format = {});
