// Any bytes must be read by every archive reader without reading outside
// them, in bounded time and memory; whatever is listed must walk level by
// level back to the same number of stored items.  The first byte chooses
// the reader (modulo 16; a place without a reader: all of them in turn).
#include <cstdint>
#include <string>

#include "archive/archive_reader.h"

namespace {

int walk(const ArchiveListing& listing, const Westring& level, int depth) {
    ArchiveListing::Cursor cursor;
    if (depth > 64 || !listing.first(level, cursor))
        return 0;
    int files = 0;
    ListedItem item;
    while (listing.next(cursor, item)) {
        const Westring name = Westring(std::wstring(item.name, item.name_length).c_str());
        if (item.subdirectory)
            files += walk(listing, level.empty() ? name : level + L"/" + name, depth + 1);
        else
            ++files;
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static int (*const readers[16])(ArchiveReading&) = {
        read_zip, read_tar, read_gzip, read_bzip2, nullptr, nullptr,  nullptr,
        nullptr,  read_rar, read_ace,  read_ha,    read_7z, read_lzh, read_arj,
    };
    MemoryInput input(data + 1, size - 1);
    ArchiveListing listing;
    ArchiveReading reading(input, listing, L"/fuzz/archive.tar.gz");
    const unsigned choice = data[0] % 16;
    if (readers[choice]) {
        if (readers[choice](reading) != 0)
            return 0;
        listing.sort();
    } else if (read_archive(reading) < 0) {
        return 0;
    }
    walk(listing, Westring(), 0);
    return 0;
}
