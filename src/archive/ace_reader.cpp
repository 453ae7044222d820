// ACE: a chain of headers, each a 16-bit CRC, a 16-bit size and that many
// bytes; the first is the archive header with "**ACE**", files are type 1
// with their packed data after the header.
#include <lzma.h>

#include <cstring>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

constexpr unsigned char AceSignature[7] = {'*', '*', 'A', 'C', 'E', '*', '*'};
constexpr int SignatureAt = 7;
constexpr std::int64_t ExecutableWindow = 0x10000;
constexpr int HeaderPrefix = 4;  // CRC and size
constexpr std::size_t MaxHeaderSize = 8188;

constexpr unsigned ArchiveHeader = 0;
constexpr unsigned FileHeader = 1;
constexpr std::uint16_t AddedSize = 0x0001;
constexpr std::uint16_t WideSizes = 0x0004;  // 64-bit packed and original sizes

constexpr std::size_t FileFieldsSize = 35;  // up to the name, with 32-bit sizes
constexpr std::uint32_t DirectoryAttribute = 0x10;

// One header with its CRC and size in front, so that offsets are those of
// the format's description.
struct Header {
    std::int64_t at = 0;
    std::vector<unsigned char> bytes;
    unsigned type() const { return bytes[4]; }
    std::uint16_t flags() const { return le16(bytes.data() + 5); }
};

// The header at at when it is whole and its CRC (the low half of a CRC-32
// kept without its final inversion) matches.
bool read_header(ArchiveReading& r, std::int64_t at, Header& header) {
    unsigned char prefix[HeaderPrefix];
    if (!r.read(at, prefix, sizeof prefix))
        return false;
    const std::size_t size = le16(prefix + 2);
    if (size < 3 || size > MaxHeaderSize)
        return false;
    header.at = at;
    header.bytes.resize(HeaderPrefix + size);
    if (!r.read(at, header.bytes.data(), header.bytes.size()))
        return false;
    const std::uint32_t crc = ~lzma_crc32(header.bytes.data() + HeaderPrefix, size, 0);
    return (crc & 0xFFFF) == le16(prefix);
}

std::int64_t archive_start(ArchiveReading& r) {
    unsigned char start[SignatureAt + sizeof AceSignature];
    if (r.read(0, start, sizeof start) &&
        std::memcmp(start + SignatureAt, AceSignature, sizeof AceSignature) == 0)
        return 0;
    const std::int64_t found =
        find_in_executable(r.input, AceSignature, sizeof AceSignature, ExecutableWindow);
    return found >= SignatureAt ? found - SignatureAt : -1;
}

// A file header's item; false when its fields do not fit in it.
bool read_file(ArchiveReading& r, const Header& header, std::uint64_t& packed) {
    const unsigned char* h = header.bytes.data();
    const bool wide = header.flags() & WideSizes;
    const std::size_t shift = wide ? 8 : 0;
    if (header.bytes.size() < FileFieldsSize + shift)
        return false;
    const std::size_t name_length = le16(h + 33 + shift);
    if (name_length > header.bytes.size() - FileFieldsSize - shift)
        return false;
    packed = wide ? le64(h + 7) : le32(h + 7);
    MemberInfo info;
    info.packed = std::int64_t(packed & INT64_MAX);
    info.size = std::int64_t((wide ? le64(h + 15) : le32(h + 11)) & INT64_MAX);
    info.time = TimeStamp::FromDos(le16(h + 17 + shift), le16(h + 15 + shift));
    const std::uint32_t attributes = le32(h + 19 + shift);
    info.directory = attributes & DirectoryAttribute;
    info.attributes = std::uint16_t(attributes & 0x27);
    if (info.directory)
        info.size = 0;
    r.add(DecodeCodePageName(h + FileFieldsSize + shift, name_length, r.codepage), info);
    return true;
}

}  // namespace

int read_ace(ArchiveReading& r) {
    const std::int64_t start = archive_start(r);
    Header header;
    if (start < 0 || !read_header(r, start, header) || header.type() != ArchiveHeader ||
        header.bytes.size() < SignatureAt + sizeof AceSignature ||
        std::memcmp(header.bytes.data() + SignatureAt, AceSignature, sizeof AceSignature) != 0)
        return -1;
    std::int64_t at = start + std::int64_t(header.bytes.size());
    // A damaged or missing header ends the listing with what came before.
    while (read_header(r, at, header)) {
        std::uint64_t data = 0;
        if (header.type() == FileHeader) {
            if (!read_file(r, header, data))
                break;
            if (r.broken_off())
                return -1;
        } else if ((header.flags() & AddedSize) && header.bytes.size() >= 11) {
            data = le32(header.bytes.data() + 7);
        }
        const std::uint64_t step = header.bytes.size() + data;
        if (step > std::uint64_t(INT64_MAX - at))
            break;
        at += std::int64_t(step);
    }
    return 0;
}
