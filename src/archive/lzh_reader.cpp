// LZH (LHarc, LHA): a header before each member's packed data.  Byte 20
// of a header gives its level, and the level decides its layout: 0 and 1
// count the header in byte 0 (level 1 adds extended headers after it,
// counted in the packed size), 2 counts it in a 16-bit word and 3 in a
// 32-bit one, both with their extended headers inside.  A level that is
// none of these is never guessed at.
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

constexpr std::int64_t ExecutableWindow = 0x10000;
constexpr int BaseSize = 22;  // the bytes every level begins with
constexpr int Level2FirstExtension = 26;
constexpr int Level3FirstExtension = 32;
constexpr std::uint32_t MaxLevel3Header = 1 << 20;

enum Extension : unsigned char {
    FileName = 0x01,
    DirectoryName = 0x02,
    DosAttributes = 0x40,
    WindowsTimes = 0x41,
    LargeSizes = 0x42,
    UnixMode = 0x50,
    UnixOwner = 0x51,
    UnixTime = 0x54,
};

bool method_at(const unsigned char* p) { return p[0] == '-' && p[1] == 'l' && p[2] == 'h' && p[4] == '-'; }

// One member's header as read.
struct LzhMember {
    std::int64_t header_bytes = 0;  // from the header's start to its packed data
    std::uint64_t packed = 0;
    std::uint64_t size = 0;
    std::string name;       // bytes, "/"-separated
    std::string directory;  // bytes from extension 2, "/"-separated
    MemberInfo info;
};

std::string with_slashes(const unsigned char* bytes, std::size_t n) {
    std::string text(reinterpret_cast<const char*>(bytes), n);
    for (char& c : text)
        if (static_cast<unsigned char>(c) == 0xFF || c == '\\')
            c = '/';
    return text;
}

void apply_extension(unsigned char type, const unsigned char* data, std::size_t n, LzhMember& m) {
    switch (type) {
    case FileName:
        m.name = with_slashes(data, n);
        break;
    case DirectoryName:
        m.directory = with_slashes(data, n);
        if (!m.directory.empty() && m.directory.back() != '/')
            m.directory += '/';
        break;
    case DosAttributes:
        if (n >= 2)
            m.info.attributes = std::uint16_t(le16(data) & 0x27);
        break;
    case WindowsTimes:
        if (n >= 16)
            m.info.time = FromWindowsFileTime(le64(data + 8));  // the second of three: modified
        break;
    case LargeSizes:
        if (n >= 16) {
            m.packed = le64(data);
            m.size = le64(data + 8);
        }
        break;
    case UnixMode:
        if (n >= 2)
            m.info.mode = le16(data);
        break;
    case UnixOwner:
        if (n >= 4) {
            m.info.group = le16(data);
            m.info.owner = le16(data + 2);
        }
        break;
    case UnixTime:
        if (n >= 4)
            m.info.time = TimeStamp(le32(data), 0);
        break;
    default:
        break;
    }
}

// The chain of extended headers in bytes (each: type, data, the size of
// the next; sizes count all of it, width bytes each).  false when one
// does not fit.
bool read_extensions(const std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t first, int width,
                     LzhMember& m) {
    for (std::uint64_t size = first; size != 0;) {
        if (size < std::uint64_t(1 + width) || size > bytes.size() - at)
            return false;
        const unsigned char* e = bytes.data() + at;
        apply_extension(e[0], e + 1, std::size_t(size) - 1 - width, m);
        at += std::size_t(size);
        const unsigned char* next = e + size - width;
        size = width == 2 ? le16(next) : le32(next);
    }
    return true;
}

bool read_bytes(ArchiveReading& r, std::int64_t at, std::size_t n, std::vector<unsigned char>& bytes) {
    bytes.resize(n);
    return r.read(at, bytes.data(), n);
}

// Levels 0 and 1: a checksummed header of byte 0 + 2 bytes; level 1 puts
// extended headers between it and the data, counted in the packed size.
bool read_level01(ArchiveReading& r, std::int64_t at, LzhMember& m) {
    std::vector<unsigned char> h;
    unsigned char first;
    if (!r.read(at, &first, 1) || !read_bytes(r, at, std::size_t(first) + 2, h) || h.size() < BaseSize)
        return false;
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i)
        sum += h[i];
    const std::size_t name_length = h[21];
    if ((sum & 0xFF) != h[1] || BaseSize + name_length > h.size())
        return false;
    m.header_bytes = std::int64_t(h.size());
    m.packed = le32(h.data() + 7);
    m.size = le32(h.data() + 11);
    m.info.time = TimeStamp::FromDos(le16(h.data() + 17), le16(h.data() + 15));
    m.info.attributes = std::uint16_t(h[19] & 0x27);
    m.name = with_slashes(h.data() + BaseSize, name_length);
    if (h[20] == 0)
        return true;
    if (h.size() < BaseSize + name_length + 5)
        return false;
    // The extended headers lie in the file, each size read before it.
    std::int64_t ext_at = at + std::int64_t(h.size());
    std::uint64_t ext_total = 0;
    for (std::uint64_t size = le16(h.data() + h.size() - 2); size != 0;) {
        std::vector<unsigned char> e;
        if (size < 3 || ext_total + size > m.packed || !read_bytes(r, ext_at, std::size_t(size), e))
            return false;
        apply_extension(e[0], e.data() + 1, e.size() - 3, m);
        ext_total += size;
        ext_at += std::int64_t(size);
        size = le16(e.data() + e.size() - 2);
    }
    m.header_bytes += std::int64_t(ext_total);
    m.packed -= ext_total;
    return true;
}

// Levels 2 and 3: the whole header, extended headers included, counted in
// its first word (level 2) or in a 32-bit size at 24 (level 3).
bool read_level23(ArchiveReading& r, std::int64_t at, const unsigned char* base, LzhMember& m) {
    const bool level3 = base[20] == 3;
    std::uint64_t total = le16(base);
    if (level3) {
        unsigned char size[4];
        if (total != 4 || !r.read(at + 24, size, 4))
            return false;
        total = le32(size);
    }
    const std::size_t first_extension = level3 ? Level3FirstExtension : Level2FirstExtension;
    std::vector<unsigned char> h;
    if (total < first_extension || total > MaxLevel3Header || !read_bytes(r, at, std::size_t(total), h))
        return false;
    m.header_bytes = std::int64_t(total);
    m.packed = le32(h.data() + 7);
    m.size = le32(h.data() + 11);
    m.info.time = TimeStamp(le32(h.data() + 15), 0);
    const std::uint64_t first = level3 ? le32(h.data() + 28) : le16(h.data() + 24);
    return read_extensions(h, first_extension, first, level3 ? 4 : 2, m);
}

// Where the first header lies: at 0, or inside a self-extracting program.
std::int64_t first_header(ArchiveReading& r) {
    unsigned char start[7];
    if (r.read(0, start, sizeof start) && method_at(start + 2))
        return 0;
    static constexpr unsigned char Method[3] = {'-', 'l', 'h'};
    const std::int64_t found =
        find_in_executable(r.input, Method, sizeof Method, ExecutableWindow, [&](std::int64_t at) {
            unsigned char dash;
            return at >= 2 && r.read(at + 4, &dash, 1) && dash == '-';
        });
    return found < 0 ? -1 : found - 2;
}

// OS/2 extended attributes stored as files.
bool hidden_member(const std::string& path) {
    return path.starts_with("EAS/") || path == "Apply-Ea.Cmd" || path.ends_with("/Apply-Ea.Cmd");
}

}  // namespace

int read_lzh(ArchiveReading& r) {
    std::int64_t at = first_header(r);
    if (at < 0)
        return -1;
    while (r.input.holds(at, BaseSize)) {
        unsigned char base[BaseSize];
        if (!r.read(at, base, BaseSize) || base[0] == 0 || !method_at(base + 2))
            break;
        LzhMember m;
        const unsigned level = base[20];
        const bool read = level <= 1 ? read_level01(r, at, m) : level <= 3 && read_level23(r, at, base, m);
        if (!read) {
            if (r.listing.count() > 0)
                r.report(L"LZH header damaged in");
            break;
        }
        const std::string path = m.directory + m.name;
        m.info.directory = std::memcmp(base + 2, "-lhd-", 5) == 0 || (!path.empty() && path.back() == '/');
        m.info.size = m.info.directory ? 0 : std::int64_t(m.size & INT64_MAX);
        m.info.packed = std::int64_t(m.packed & INT64_MAX);
        if (!hidden_member(path)) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(path.data());
            r.add(DecodeUnmarkedName(bytes, path.size(), r.codepage), m.info);
        }
        if (r.broken_off())
            return -1;
        if (m.packed > std::uint64_t(r.input.size()))
            break;
        at += m.header_bytes + std::int64_t(m.packed);
    }
    return r.listing.count() > 0 ? 0 : -1;
}
