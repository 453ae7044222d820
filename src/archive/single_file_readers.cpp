// GZIP and BZIP2: one compressed file each, named after its archive
// unless GZIP stores the name.
#include <cstring>
#include <cwchar>
#include <string>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

constexpr int GzipHeader = 10;
constexpr int GzipTrailer = 8;
constexpr std::size_t MaxStoredName = 1024;
constexpr int Latin1 = 819;

Westring base_name(const Westring& path) { return path.mid(path.rchr(L'/') + 1); }

bool ends_with(const Westring& name, const wchar_t* suffix) {
    const int n = int(std::wcslen(suffix));
    return name.strlen() >= n && name.mid(name.strlen() - n) == Westring(suffix);
}

// The name of the one file a compressed archive holds when none is
// stored: the archive's name without suffix, and a tar for tar_suffix.
Westring inner_name(const Westring& archive_path, const wchar_t* suffix, const wchar_t* tar_suffix) {
    const Westring name = base_name(archive_path);
    if (ends_with(name, suffix))
        return name.chop(int(std::wcslen(suffix)));
    if (ends_with(name, tar_suffix))
        return name.chop(int(std::wcslen(tar_suffix))) + L".tar";
    return name;
}

// The position after a zero-terminated field at at, or -1 when no zero
// comes within limit bytes.
std::int64_t skip_string(ArchiveReading& r, std::int64_t at, std::size_t limit, std::string* text = nullptr) {
    for (std::size_t i = 0; i < limit; ++i) {
        unsigned char c;
        if (!r.read(at + std::int64_t(i), &c, 1))
            return -1;
        if (c == 0)
            return at + std::int64_t(i) + 1;
        if (text)
            *text += char(c);
    }
    return -1;
}

}  // namespace

int read_gzip(ArchiveReading& r) {
    unsigned char header[GzipHeader];
    if (!r.read(0, header, sizeof header) || header[0] != 0x1F || header[1] != 0x8B)
        return -1;
    const unsigned flags = header[3];
    std::int64_t at = GzipHeader;
    if (flags & 4) {
        unsigned char length[2];
        if (!r.read(at, length, 2))
            return -1;
        at += 2 + le16(length);
    }
    std::string stored;
    if (flags & 8 && (at = skip_string(r, at, MaxStoredName, &stored)) < 0)
        return -1;
    if (flags & 16 && (at = skip_string(r, at, std::size_t(r.input.size()))) < 0)
        return -1;
    if (flags & 2)
        at += 2;
    // The CRC and the size end the file: a file too short for them is cut.
    unsigned char trailer[4];
    if (at > r.input.size() - GzipTrailer || !r.read(r.input.size() - 4, trailer, 4))
        return -1;
    MemberInfo info;
    info.packed = r.input.size() - at;
    info.size = le32(trailer);
    info.time = TimeStamp(le32(header + 4), 0);
    Westring name;
    if (!stored.empty()) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(stored.data());
        name = IsUtf8(bytes, stored.size()) ? DecodeUtf8Name(bytes, stored.size())
                                            : DecodeCodePageName(bytes, stored.size(), Latin1);
        name = base_name(name);
    } else {
        name = inner_name(r.archive_path, L".gz", L".tgz");
    }
    r.add(name, info);
    return 0;
}

// "BZh", the block size digit, then the magic of a first block or of the
// end of a stream of nothing.
bool bzip2_start(const unsigned char* p) {
    return std::memcmp(p, "BZh", 3) == 0 && p[3] >= '1' && p[3] <= '9' &&
           (std::memcmp(p + 4, "\x31\x41\x59\x26\x53\x59", 6) == 0 ||
            std::memcmp(p + 4, "\x17\x72\x45\x38\x50\x90", 6) == 0);
}

int read_bzip2(ArchiveReading& r) {
    unsigned char start[10];
    if (!r.read(0, start, sizeof start) || !bzip2_start(start))
        return -1;
    MemberInfo info;
    info.packed = r.input.size();
    r.add(inner_name(r.archive_path, L".bz2", L".tbz"), info);
    return 0;
}
