// ZIP: the central directory, found through the end record at the end of
// the file (ZIP64 records for archives past 4 GiB), read header by header.
#include <lzma.h>

#include <cstring>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

constexpr unsigned char LocalSignature[4] = {'P', 'K', 3, 4};
constexpr unsigned char EndSignature[4] = {'P', 'K', 5, 6};
constexpr unsigned char CentralSignature[4] = {'P', 'K', 1, 2};
constexpr unsigned char Zip64EndSignature[4] = {'P', 'K', 6, 6};
constexpr unsigned char Zip64LocatorSignature[4] = {'P', 'K', 6, 7};

constexpr std::int64_t ExecutableWindow = 0x20000;
constexpr int EndRecordSize = 22;
constexpr int Zip64EndSize = 56;
constexpr int Zip64LocatorSize = 20;
constexpr int CentralHeaderSize = 46;
constexpr int MaxComment = 65535;
constexpr std::size_t MaxNameLength = 8192;
constexpr int UnixHost = 3;

constexpr std::uint16_t Utf8NameFlag = 0x800;
constexpr std::uint16_t Zip64ExtraId = 0x0001;
constexpr std::uint16_t PkwareUnixExtraId = 0x000D;
constexpr std::uint16_t TimestampExtraId = 0x5455;
constexpr std::uint16_t UnicodePathExtraId = 0x7075;
constexpr std::uint16_t InfoZipUnixExtraId = 0x7875;

bool starts(const unsigned char* p, const unsigned char (&signature)[4]) {
    return std::memcmp(p, signature, 4) == 0;
}

// Where the central directory lies.
struct Directory {
    std::int64_t start = 0;
    std::int64_t end = 0;  // the first byte after it
};

enum class EndSearch { Found, Inconsistent, Missing };

// The ZIP64 end record for the end record at end_at: the directory's size
// and offset are taken from it.  The locator's offset is relative to the
// archive's start, which lies later in a self-extracting program; the
// record itself is just before the locator.
bool read_zip64_end(ArchiveReading& r, std::int64_t end_at, std::uint64_t& size, std::uint64_t& offset,
                    std::int64_t& record_at) {
    unsigned char locator[Zip64LocatorSize];
    if (!r.read(end_at - Zip64LocatorSize, locator, sizeof locator) ||
        !starts(locator, Zip64LocatorSignature))
        return false;
    unsigned char record[Zip64EndSize];
    const std::int64_t candidates[2] = {std::int64_t(le64(locator + 8) & INT64_MAX),
                                        end_at - Zip64LocatorSize - Zip64EndSize};
    for (std::int64_t at : candidates) {
        if (at < end_at - Zip64LocatorSize && r.read(at, record, sizeof record) &&
            starts(record, Zip64EndSignature)) {
            size = le64(record + 40);
            offset = le64(record + 48);
            record_at = at;
            return true;
        }
    }
    return false;
}

// The directory named by the end record at end_at, when it fits before
// the record.  A self-extracting program without adjusted offsets puts the
// directory later than its offset says: it ends where the record begins.
bool directory_of(ArchiveReading& r, std::int64_t end_at, const unsigned char* record, Directory& dir) {
    std::uint64_t size = le32(record + 12);
    std::uint64_t offset = le32(record + 16);
    std::int64_t end = end_at;
    if (offset == 0xFFFFFFFF || size == 0xFFFFFFFF || le16(record + 10) == 0xFFFF)
        if (!read_zip64_end(r, end_at, size, offset, end) && (offset == 0xFFFFFFFF || size == 0xFFFFFFFF))
            return false;
    if (size > std::uint64_t(end) || offset > std::uint64_t(end) - size)
        return false;
    dir.start = end - std::int64_t(size);
    dir.end = end;
    return true;
}

// Scans backwards for an end record whose comment reaches exactly to the
// end of the file and whose directory fits before it.
EndSearch find_directory(ArchiveReading& r, Directory& dir) {
    const std::int64_t size = r.input.size();
    if (size < EndRecordSize)
        return EndSearch::Missing;
    const std::int64_t lowest = std::max<std::int64_t>(0, size - EndRecordSize - MaxComment);
    std::vector<unsigned char> tail(std::size_t(size - lowest));
    if (!r.read(lowest, tail.data(), tail.size()))
        return EndSearch::Missing;
    EndSearch result = EndSearch::Missing;
    for (std::int64_t at = size - EndRecordSize; at >= lowest; --at) {
        const unsigned char* record = tail.data() + (at - lowest);
        if (!starts(record, EndSignature))
            continue;
        if (at + EndRecordSize + le16(record + 20) != size)
            continue;
        if (directory_of(r, at, record, dir))
            return EndSearch::Found;
        result = EndSearch::Inconsistent;
    }
    return result;
}

// The ZIP64 field replaces exactly those 32-bit fields that hold
// 0xFFFFFFFF, in the order size, packed size, local header offset.
void read_zip64_extra(const unsigned char* data, std::size_t length, const unsigned char* header,
                      MemberInfo& info) {
    std::size_t at = 0;
    auto take = [&](std::int64_t& field) {
        if (at + 8 <= length) {
            field = std::int64_t(le64(data + at) & INT64_MAX);
            at += 8;
        }
    };
    if (le32(header + 24) == 0xFFFFFFFF)
        take(info.size);
    if (le32(header + 20) == 0xFFFFFFFF)
        take(info.packed);
}

// The Unix ids of the Info-ZIP field: a length byte before each (at most
// four bytes are kept).
void read_infozip_ids(const unsigned char* data, std::size_t length, MemberInfo& info) {
    if (length < 1 || data[0] != 1)
        return;
    std::size_t at = 1;
    std::uint32_t* ids[2] = {&info.owner, &info.group};
    for (std::uint32_t* id : ids) {
        if (at >= length || at + 1 + data[at] > length)
            return;
        const std::size_t n = data[at++];
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < n && i < 4; ++i)
            value |= std::uint32_t(data[at + i]) << (8 * i);
        *id = value;
        at += n;
    }
}

struct ExtraFields {
    std::vector<unsigned char> unicode_name;
};

void read_extra(const unsigned char* extra, std::size_t length, const unsigned char* header,
                const std::vector<unsigned char>& stored_name, MemberInfo& info, ExtraFields& found) {
    std::size_t at = 0;
    // A field that claims more than is left gives up the rest.
    while (at + 4 <= length) {
        const std::uint16_t id = le16(extra + at);
        const std::size_t size = le16(extra + at + 2);
        const unsigned char* data = extra + at + 4;
        if (size > length - at - 4)
            return;
        switch (id) {
        case Zip64ExtraId:
            read_zip64_extra(data, size, header, info);
            break;
        case PkwareUnixExtraId:
            if (size >= 12) {
                info.owner = le16(data + 8);
                info.group = le16(data + 10);
            }
            break;
        case InfoZipUnixExtraId:
            read_infozip_ids(data, size, info);
            break;
        case TimestampExtraId:
            if (size >= 5 && (data[0] & 1))
                info.time = TimeStamp(std::int32_t(le32(data + 1)), 0);
            break;
        case UnicodePathExtraId:
            // Used only while it belongs to the name stored beside it.
            if (size > 5 && data[0] == 1 &&
                le32(data + 1) == lzma_crc32(stored_name.data(), stored_name.size(), 0))
                found.unicode_name.assign(data + 5, data + size);
            break;
        default:
            break;
        }
        at += 4 + size;
    }
}

Westring decode_name(ArchiveReading& r, const std::vector<unsigned char>& name, const ExtraFields& extra,
                     std::uint16_t flags, int host) {
    if (!extra.unicode_name.empty())
        return DecodeUtf8Name(extra.unicode_name.data(), extra.unicode_name.size());
    if ((flags & Utf8NameFlag) || (host == UnixHost && IsUtf8(name.data(), name.size())))
        return DecodeUtf8Name(name.data(), name.size());
    return DecodeCodePageName(name.data(), name.size(), r.codepage);
}

// One central header at pos; the position of the next, or -1 after a
// reported failure.
std::int64_t read_central_header(ArchiveReading& r, std::int64_t pos, const unsigned char* header) {
    const std::uint16_t flags = le16(header + 8);
    const int host = header[5];
    const std::size_t name_length = le16(header + 28);
    const std::size_t extra_length = le16(header + 30);
    const std::size_t comment_length = le16(header + 32);
    std::vector<unsigned char> name(name_length);
    std::vector<unsigned char> extra(extra_length);
    if (name_length >= MaxNameLength || !r.read(pos + CentralHeaderSize, name.data(), name_length) ||
        !r.read(pos + CentralHeaderSize + std::int64_t(name_length), extra.data(), extra_length)) {
        r.fail(L"ZIP corrupt, cannot read file list");
        return -1;
    }
    MemberInfo info;
    info.time = TimeStamp::FromDos(le16(header + 14), le16(header + 12));
    info.packed = le32(header + 20);
    info.size = le32(header + 24);
    const std::uint32_t external = le32(header + 38);
    info.attributes = std::uint16_t(external & 0x07);
    if (host == UnixHost)
        info.mode = external >> 16;
    ExtraFields found;
    read_extra(extra.data(), extra_length, header, name, info, found);
    const Westring path = decode_name(r, name, found, flags, host);
    const std::size_t length = path.strlen();
    info.directory = (length > 0 && (path[length - 1] == L'/' || path[length - 1] == L'\\')) ||
                     (info.mode & 0170000) == 0040000;
    if (info.directory)
        info.size = 0;
    r.add(path, info);
    return pos + CentralHeaderSize + std::int64_t(name_length + extra_length + comment_length);
}

bool zip_start(ArchiveReading& r) {
    unsigned char start[8] = {};
    if (!r.read(0, start, 4))
        return false;
    r.read(0, start, 8);
    if (starts(start, LocalSignature) || starts(start, EndSignature) || starts(start + 4, LocalSignature))
        return true;
    return find_in_executable(r.input, LocalSignature, 4, ExecutableWindow) >= 0;
}

bool is_executable(ArchiveReading& r) {
    unsigned char start[4] = {};
    return r.read(0, start, 4) && ((start[0] == 'M' && start[1] == 'Z') || std::memcmp(start,
                                                                                       "\x7f"
                                                                                       "ELF",
                                                                                       4) == 0);
}

}  // namespace

int read_zip(ArchiveReading& r) {
    if (!zip_start(r))
        return -1;
    Directory dir;
    switch (find_directory(r, dir)) {
    case EndSearch::Found:
        break;
    case EndSearch::Inconsistent:
        return r.fail(L"ZIP corrupt, nonsense header read");
    case EndSearch::Missing:
        // A program that merely holds the signature is no archive.
        return is_executable(r) ? -1 : r.fail(L"Central directory not found in");
    }
    for (std::int64_t pos = dir.start; pos < dir.end;) {
        unsigned char header[CentralHeaderSize];
        if (!r.read(pos, header, 4))
            return r.fail(L"ZIP corrupt, cannot read file list");
        if (!starts(header, CentralSignature)) {
            if (starts(header, Zip64EndSignature))
                return 0;
            return r.fail(L"ZIP corrupt, bad central directory");
        }
        if (!r.read(pos, header, sizeof header))
            return r.fail(L"ZIP corrupt, cannot read file list");
        pos = read_central_header(r, pos, header);
        if (pos < 0)
            return -1;
        if (r.broken_off())
            return -1;
    }
    return 0;
}
