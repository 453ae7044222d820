// TAR: 512-byte headers, each followed by its data padded to whole blocks;
// GNU long names ("L", "K") and POSIX extended headers ("x") carry names
// that do not fit the header.
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/member_names.h"

namespace {

constexpr int Block = 512;
// A long name longer than this is damage, not a name.
constexpr std::uint64_t MaxLongName = 65536;
// The cap for 'x' and 'g' data, 1 MiB; read_text refuses anything longer.
constexpr std::uint64_t MaxExtendedHeader = 1 << 20;

// Rounds up to whole blocks: 0 stays 0, 512 stays 512, 700 becomes 1024.
std::uint64_t padded(std::uint64_t size) { return (size + Block - 1) / Block * Block; }

// An octal field (trimmed, digits accumulated, empty = 0), or base-256
// when its first byte has the high bit set.  false when it overflows.
bool number(const unsigned char* field, int length, std::uint64_t& value) {
    value = 0;
    // Base-256: the first byte's top bit marks it and its 0x40 bit marks a negative value, which
    // is refused.
    if (field[0] & 0x80) {
        if (field[0] & 0x40)
            return false;  // negative
        for (int i = 0; i < length; ++i) {
            const unsigned byte = i == 0 ? (field[0] & 0x3F) : field[i];
            // Refusing any value at 2^55 or more keeps the shifted result below 2^63, so it always
            // fits an int64.
            if (value >> 55)
                return false;
            value = value << 8 | byte;
        }
        return true;
    }
    int i = 0;
    // Leading blanks and NULs are skipped and the first byte that is not an octal digit ends the
    // number, so "0000644\0" gives 420.
    while (i < length && (field[i] == ' ' || field[i] == 0))
        ++i;
    for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i) {
        // A value below 2^60 stays below 2^63 after a three-bit shift.
        if (value >> 60)
            return false;
        value = value << 3 | unsigned(field[i] - '0');
    }
    return true;
}

// The sum of a header's bytes, eight at a time: each 16-bit lane of the
// two accumulators gathers at most 64 x 255 per byte position, which
// cannot overflow it.
std::uint64_t byte_sum(const unsigned char* block) {
    constexpr std::uint64_t Lanes = 0x00FF00FF00FF00FFull;
    std::uint64_t even = 0, odd = 0;
    for (int i = 0; i < Block; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, block + i, 8);
        even += word & Lanes;
        odd += (word >> 8) & Lanes;
    }
    const std::uint64_t lanes = even + odd;
    // Folding the four 16-bit lanes gives the whole sum, at most 512 x 255 = 130560.
    return (lanes & 0xFFFF) + (lanes >> 16 & 0xFFFF) + (lanes >> 32 & 0xFFFF) + (lanes >> 48);
}

bool checksum_matches(const unsigned char* header) {
    std::uint64_t stored = 0;
    if (!number(header + 148, 8, stored))
        return false;
    // The checksum field itself counts as eight blanks.
    std::uint64_t field = 0;
    for (int i = 148; i < 156; ++i)
        field += header[i];
    // The real checksum bytes are taken out and 8 x 32 = 256 put in their place.
    return byte_sum(header) - field + 8 * ' ' == stored;
}

std::string field_text(const unsigned char* field, std::size_t length) {
    // Stops at the first NUL, or keeps all length bytes when the field has none.
    const void* end = std::memchr(field, 0, length);
    return std::string(reinterpret_cast<const char*>(field),
                       end ? std::size_t(static_cast<const unsigned char*>(end) - field) : length);
}

// What an extended header says about the next entry.
struct Override {
    std::string path;
    // The has_ flags tell an absent value from a zero; an empty path means none was given.
    bool has_size = false;
    std::uint64_t size = 0;
    bool has_time = false;
    std::int64_t time = 0;
};

// "length key=value\n" records; a record that does not fit ends them.
void parse_extended(const std::string& data, Override& next) {
    std::size_t at = 0;
    while (at < data.size()) {
        // The decimal length counts the whole record, its own digits and the newline included: "11
        // path=ab\n" is 11 bytes, its record is "path=ab\n" and its value "ab".
        std::size_t length = 0, digits = at;
        // Digits stop being taken once length passes the data's size, which keeps length from
        // overflowing.
        while (digits < data.size() && data[digits] >= '0' && data[digits] <= '9' && length < data.size())
            length = length * 10 + std::size_t(data[digits++] - '0');
        if (digits == at || length == 0 || length > data.size() - at || digits >= data.size() ||
            data[digits] != ' ')
            return;
        const std::string record = data.substr(digits + 1, at + length - digits - 1);
        at += length;
        const std::size_t equals = record.find('=');
        // A malformed record is skipped, but at has already moved past it.
        if (equals == std::string::npos || record.empty() || record.back() != '\n')
            continue;
        const std::string key = record.substr(0, equals);
        const std::string value = record.substr(equals + 1, record.size() - equals - 2);
        if (key == "path")
            next.path = value;
        else if (key == "size" && !value.empty() &&
                 value.find_first_not_of("0123456789") == std::string::npos && value.size() < 19) {
            next.has_size = true;
            next.size = std::stoull(value);
        } else if (key == "mtime" && !value.empty() && value.size() < 19 &&
                   value.find_first_not_of("0123456789.-") == std::string::npos) {
            next.has_time = true;
            // stoll stops at a fraction, so "12.5" gives 12.
            next.time = std::stoll(value);
        }
    }
}

bool read_text(ArchiveReading& r, std::int64_t at, std::uint64_t size, std::uint64_t limit,
               std::string& text) {
    // Sizes past the limit or past the input's end are refused before anything is allocated.
    if (size > limit || !r.input.holds(at, size))
        return false;
    text.assign(std::size_t(size), '\0');
    return r.read(at, text.data(), text.size());
}

}  // namespace

int read_tar(ArchiveReading& r) {
    unsigned char header[Block];
    // A first block that is no valid header means the input is no tar, and nothing is reported.
    if (!r.read(0, header, Block) || !checksum_matches(header))
        return -1;
    Override next;
    std::string long_name;
    for (std::int64_t pos = 0; r.input.holds(pos, Block);) {
        if (!r.read(pos, header, Block) || header[0] == 0)
            break;
        if (!checksum_matches(header)) {
            r.report(L"TAR header checksum wrong in");
            break;
        }
        std::uint64_t size = 0, mode = 0, mtime = 0;
        // The cap keeps pos plus a block plus the padded size from overflowing an int64.
        if (!number(header + 124, 12, size) || size > std::uint64_t(INT64_MAX) - 2 * Block) {
            r.report(L"TAR header checksum wrong in");
            break;
        }
        number(header + 100, 8, mode);
        // Below 2^62 the time converts to an int64 safely.
        const bool time_ok = number(header + 136, 12, mtime) && mtime < (std::uint64_t(1) << 62);
        const std::int64_t data = pos + Block;
        // A size from a preceding 'x' record overrides the header's, both for the entry and for
        // skipping its data.
        const std::uint64_t stored = next.has_size ? next.size : size;
        const char type = char(header[156]);
        // 'K' and 'g' entries are read and skipped with no effect; all four kinds skip by the
        // header's own size.
        if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
            std::string text;
            const std::uint64_t limit = type == 'x' || type == 'g' ? MaxExtendedHeader : MaxLongName;
            if (!read_text(r, data, size, limit, text))
                break;
            if (type == 'L')
                long_name = field_text(reinterpret_cast<const unsigned char*>(text.data()), text.size());
            else if (type == 'x')
                parse_extended(text, next);
            pos = data + std::int64_t(padded(size));
            continue;
        }
        std::string name = field_text(header, 100);
        // The ustar prefix goes before the name: prefix "usr/share" and name "doc" give
        // "usr/share/doc".
        if (header[345] && std::memcmp(header + 257, "ustar", 5) == 0)
            name = field_text(header + 345, 155) + "/" + name;
        // Precedence: an 'x' path, then an 'L' long name, then the header's fields.
        if (!long_name.empty())
            name = long_name;
        if (!next.path.empty())
            name = next.path;
        MemberInfo info;
        info.size = std::int64_t(stored);
        // packed covers the header block and the padded data: 700 bytes give 512 + 1024 = 1536.
        info.packed = Block + std::int64_t(padded(stored));
        info.mode = std::uint32_t(mode);
        if (next.has_time)
            info.time = TimeStamp(next.time, 0);
        else if (time_ok)
            info.time = TimeStamp(std::int64_t(mtime), 0);
        std::uint64_t owner = 0, group = 0;
        // Owner and group are set only when both fields parse.
        if (number(header + 108, 8, owner) && number(header + 116, 8, group)) {
            info.owner = std::uint32_t(owner);
            info.group = std::uint32_t(group);
        }
        info.directory = type == '5' || (mode & 0170000) == 0040000 || (!name.empty() && name.back() == '/');
        if (info.directory)
            info.size = 0;
        r.add(DecodeUtf8Name(reinterpret_cast<const unsigned char*>(name.data()), name.size()), info);
        // Long names and overrides apply to the one entry that follows, then are cleared.
        next = Override();
        long_name.clear();
        if (r.broken_off())
            return -1;
        pos = data + std::int64_t(padded(stored));
    }
    // At least one entry must have been added; entries before a break are kept and count.
    return r.listing.count() > 0 ? 0 : -1;
}
