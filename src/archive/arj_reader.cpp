// ARJ: a main header, then for each member a header (id 60 EA, the size of
// its basic header, the basic header, its CRC-32, extended headers) and
// the packed data.  The CRC of each basic header is checked, so damage
// ends the listing instead of filling it with garbage.
#include <lzma.h>

#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

constexpr unsigned char HeaderId[2] = {0x60, 0xEA};
constexpr std::int64_t ExecutableWindow = 0x20000;
constexpr std::size_t MaxMainHeader = 2600;
constexpr std::size_t MaxMainFirstHeader = 40;
constexpr std::size_t MaxHeader = 8187;
// The fields up to the access mode.
constexpr std::size_t MinFirstHeader = 28;
constexpr int MainType = 2;
constexpr int DirectoryType = 3;
constexpr int VolumeLabelType = 4;
constexpr int UnixHost = 2;
constexpr int NextHost = 8;

// A basic header and where what follows it begins.
struct BasicHeader {
    std::vector<unsigned char> bytes;
    std::int64_t next = 0;  // the first byte after its extended headers
};

enum class HeaderRead { Read, End, Damaged };

HeaderRead read_header(ArchiveReading& r, std::int64_t at, std::size_t max_size, BasicHeader& h) {
    unsigned char start[4];
    if (!r.read(at, start, 4) || start[0] != HeaderId[0] || start[1] != HeaderId[1])
        return HeaderRead::End;
    const std::size_t size = le16(start + 2);
    if (size == 0 || size > max_size)
        return HeaderRead::End;
    h.bytes.resize(size);
    unsigned char crc[4];
    if (!r.read(at + 4, h.bytes.data(), size) || !r.read(at + 4 + std::int64_t(size), crc, 4) ||
        lzma_crc32(h.bytes.data(), size, 0) != le32(crc) || h.bytes[0] > size)
        return HeaderRead::Damaged;
    // Extended headers: a 16-bit size, the data and a CRC-32, until size 0.
    std::int64_t pos = at + 8 + std::int64_t(size);
    for (;;) {
        unsigned char length[2];
        if (!r.read(pos, length, 2))
            return HeaderRead::Damaged;
        pos += 2;
        if (le16(length) == 0)
            break;
        pos += le16(length) + 4;
    }
    h.next = pos;
    return HeaderRead::Read;
}

bool main_header_at(ArchiveReading& r, std::int64_t at, BasicHeader& h) {
    return read_header(r, at, MaxMainHeader, h) == HeaderRead::Read && h.bytes[0] <= MaxMainFirstHeader &&
           h.bytes.size() > 6 && h.bytes[6] == MainType;
}

// The main header, at 0 or inside a self-extracting program.
bool find_main_header(ArchiveReading& r, BasicHeader& h) {
    unsigned char start[2];
    if (r.read(0, start, 2) && start[0] == HeaderId[0] && start[1] == HeaderId[1])
        return main_header_at(r, 0, h);
    return find_in_executable(r.input, HeaderId, sizeof HeaderId, ExecutableWindow,
                              [&](std::int64_t at) { return main_header_at(r, at, h); }) >= 0;
}

Westring member_name(const BasicHeader& h, int codepage) {
    const unsigned char* name = h.bytes.data() + h.bytes[0];
    std::size_t n = 0;
    while (h.bytes[0] + n < h.bytes.size() && name[n])
        ++n;
    return DecodeUnmarkedName(name, n, codepage);
}

}  // namespace

int read_arj(ArchiveReading& r) {
    BasicHeader h;
    if (!find_main_header(r, h))
        return -1;
    for (std::int64_t at = h.next;;) {
        const HeaderRead read = read_header(r, at, MaxHeader, h);
        if (read == HeaderRead::Damaged || (read == HeaderRead::Read && h.bytes[0] < MinFirstHeader)) {
            r.report(L"ARJ header damaged in");
            break;
        }
        if (read == HeaderRead::End)
            break;
        const unsigned char* b = h.bytes.data();
        const int type = b[6];
        MemberInfo info;
        // ARJ on Unix stores the file's own time, not an MS-DOS one.
        const bool unix_host = b[3] == UnixHost || b[3] == NextHost;
        info.time = unix_host ? TimeStamp(le32(b + 8), 0) : TimeStamp::FromDos(le16(b + 10), le16(b + 8));
        info.packed = le32(b + 12);
        info.size = le32(b + 16);
        info.directory = type == DirectoryType;
        if (unix_host)
            info.mode = le16(b + 26);
        else
            info.attributes = std::uint16_t(le16(b + 26) & 0x27);
        if (info.directory)
            info.size = 0;
        if (type != VolumeLabelType && type != MainType)
            r.add(member_name(h, r.codepage), info);
        if (r.broken_off())
            return -1;
        at = h.next + info.packed;
    }
    // An executable without ARJ members is left to the other readers.
    return r.listing.count() > 0 ? 0 : -1;
}
