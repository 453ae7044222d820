// HA: "HA", a 16-bit file count, then per file a 17-byte header, the path
// (directories separated by byte FF) and the name as zero-terminated
// strings, data of the system it was made on with a length byte, and the
// packed data.
#include <algorithm>
#include <cstring>
#include <string>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

constexpr int FileHeaderSize = 17;
constexpr std::size_t MaxString = 300;  // with its zero
constexpr unsigned LastVersion = 2;
constexpr unsigned char PathSeparator = 0xFF;

enum Method : unsigned { Copy = 0, Ascii = 1, Hsc = 2, Directory = 14, DeviceOrLink = 15 };

bool known_method(unsigned method) {
    return method == Copy || method == Ascii || method == Hsc || method == Directory ||
           method == DeviceOrLink;
}

// The zero-terminated string at at; the position after its zero, or -1.
std::int64_t read_string(ArchiveReading& r, std::int64_t at, std::string& text) {
    const std::int64_t left = r.input.size() - at;
    unsigned char bytes[MaxString];
    const std::size_t n = std::size_t(std::clamp<std::int64_t>(left, 0, MaxString));
    if (!r.read(at, bytes, n))
        return -1;
    const auto* zero = static_cast<const unsigned char*>(std::memchr(bytes, 0, n));
    if (!zero)
        return -1;
    text.assign(reinterpret_cast<const char*>(bytes), std::size_t(zero - bytes));
    return at + (zero - bytes) + 1;
}

Westring stored_path(ArchiveReading& r, std::string directory, const std::string& name) {
    std::replace(directory.begin(), directory.end(), char(PathSeparator), '/');
    while (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    const std::string path = directory.empty() ? name : directory + "/" + name;
    return DecodeCodePageName(reinterpret_cast<const unsigned char*>(path.data()), path.size(), r.codepage);
}

// The file at at; the position of the next, or -1 when the list ends.
// The first file's data must lie inside the archive: "HA" starts many a
// file that is none.
std::int64_t read_file(ArchiveReading& r, std::int64_t at, bool first) {
    unsigned char h[FileHeaderSize];
    if (!r.read(at, h, sizeof h) || h[0] >> 4 > LastVersion || !known_method(h[0] & 15))
        return -1;
    std::string directory, name;
    std::int64_t next = read_string(r, at + FileHeaderSize, directory);
    if (next >= 0)
        next = read_string(r, next, name);
    unsigned char machine_length = 0;
    if (next < 0 || !r.read(next, &machine_length, 1))
        return -1;
    const std::int64_t end = next + 1 + machine_length + std::int64_t(le32(h + 1));
    if (first && end > r.input.size())
        return -1;
    MemberInfo info;
    info.directory = (h[0] & 15) == Directory;
    info.packed = le32(h + 1);
    info.size = info.directory ? 0 : le32(h + 5);
    info.time = TimeStamp(le32(h + 13), 0);
    r.add(stored_path(r, directory, name), info);
    return end;
}

}  // namespace

int read_ha(ArchiveReading& r) {
    unsigned char start[4];
    if (!r.read(0, start, sizeof start) || start[0] != 'H' || start[1] != 'A')
        return -1;
    // The count has 16 bits and wraps in larger archives: files are read
    // to the end of the archive instead.
    const int count = le16(start + 2);
    for (std::int64_t at = sizeof start; at >= 0;) {
        at = read_file(r, at, r.listing.count() == 0);
        if (r.broken_off())
            return -1;
    }
    // Without one readable file only an empty archive of exactly its four
    // bytes is one.
    if (r.listing.count() == 0 && !(count == 0 && r.input.size() == 4))
        return -1;
    return 0;
}
