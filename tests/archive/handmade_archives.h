// Archives of the formats no free archiver writes (RAR 1.5-4.x, RAR 5,
// ACE, HA), built byte by byte from a table of members following the
// formats' public technical descriptions.  Members are stored (method
// "store"), so the archives are valid for extractors as well; a claimed
// size may exceed the stored bytes to stand for a large file.
#pragma once

#include <lzma.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/timestamp.h"

struct HandMember {
    std::string name;               // the stored name bytes, "/"-separated
    std::u16string wide;            // RAR 1.5-4.x: a Unicode name besides the 8-bit one
    bool unicode_flag = false;      // RAR 1.5-4.x: the name flagged Unicode even without a wide form (UTF-8)
    std::string data;               // the stored bytes
    std::uint64_t size = NoSize;    // the unpacked size told, data.size() when NoSize
    std::uint64_t packed = NoSize;  // the packed size told, data.size() when NoSize
    std::int64_t mtime = 1709769600;
    std::uint32_t nanoseconds = 0;
    bool directory = false;
    bool unix_host = false;
    std::uint32_t attributes = 0;  // DOS attributes, or the mode on a Unix host
    std::uint32_t owner = 0, group = 0;
    bool with_ids = false;                           // RAR 5: a Unix owner record
    bool split_before = false, split_after = false;  // continued from or in another volume
    static constexpr std::uint64_t NoSize = ~std::uint64_t(0);
    std::uint64_t told_size() const { return size == NoSize ? data.size() : size; }
    std::uint64_t told_packed() const { return packed == NoSize ? data.size() : packed; }
};

// Little-endian fields and RAR 5 numbers appended to a byte string.
class ByteWriter {
public:
    ByteWriter& u8(unsigned v) {
        bytes += char(v & 0xFF);
        return *this;
    }
    ByteWriter& u16(unsigned v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    ByteWriter& u64(std::uint64_t v) { return u32(std::uint32_t(v)).u32(std::uint32_t(v >> 32)); }
    ByteWriter& number(std::uint64_t v) {
        while (v >= 0x80) {
            u8(unsigned(v & 0x7F) | 0x80);
            v >>= 7;
        }
        return u8(unsigned(v));
    }
    ByteWriter& text(const std::string& s) {
        bytes += s;
        return *this;
    }
    std::size_t size() const { return bytes.size(); }
    std::string bytes;
};

inline std::uint32_t crc32_of(const std::string& s, std::size_t from = 0) {
    return lzma_crc32(reinterpret_cast<const std::uint8_t*>(s.data()) + from, s.size() - from, 0);
}

inline std::uint32_t dos_time_of(std::int64_t mtime) {
    DOSDATE date;
    DOSTIME time;
    TimeStamp(mtime, 0).ToDos(date, time);
    return std::uint32_t(date) << 16 | time;
}

// ---- RAR 1.5-4.x -------------------------------------------------------

struct Rar4Options {
    std::uint16_t main_flags = 0;  // 0x0001 volume, 0x0080 encrypted headers, 0x0100 first volume
    std::uint16_t end_flags = 0;   // 0x0001 another volume follows
    bool end_block = true;
};

// A block with its CRC (the low half of the CRC-32 of everything after
// the CRC field) put in front.
inline std::string rar4_block(const ByteWriter& after_crc) {
    ByteWriter block;
    block.u16(crc32_of(after_crc.bytes) & 0xFFFF).text(after_crc.bytes);
    return block.bytes;
}

// The name in the compact wide form after an 8-bit name of as many
// characters ("_" for each beyond ASCII): every character as a 16-bit
// value (code 2), four to a flag byte.
inline std::string rar4_wide_name(const HandMember& m) {
    ByteWriter w;
    for (char16_t unit : m.wide)
        w.u8(unit < 0x80 ? unit : '_');
    w.u8(0).u8(0);
    for (std::size_t i = 0; i < m.wide.size(); ++i) {
        if (i % 4 == 0)
            w.u8(0xAA);
        w.u16(m.wide[i]);
    }
    return w.bytes;
}

inline std::string rar4_file_block(const HandMember& m) {
    const std::uint64_t size = m.told_size();
    const bool large = size > 0xFFFFFFFFu || m.told_packed() > 0xFFFFFFFFu;
    const std::string name = m.wide.empty() ? m.name : rar4_wide_name(m);
    std::uint16_t flags = 0x8000 | (m.split_before ? 0x01 : 0) | (m.split_after ? 0x02 : 0);
    flags |= (m.directory ? 0xE0 : 0) | (large ? 0x100 : 0) | (m.wide.empty() && !m.unicode_flag ? 0 : 0x200);
    flags |= m.nanoseconds || m.mtime % 2 ? 0x1000 : 0;
    ByteWriter tail;  // the extended time: the modification time's odd second and 100 ns units
    if (flags & 0x1000) {
        tail.u16((0x8 | (m.mtime % 2 ? 0x4 : 0) | 3) << 12);
        const std::uint32_t units = m.nanoseconds / 100;
        tail.u8(units).u8(units >> 8).u8(units >> 16);
    }
    const std::size_t header_size = (large ? 40 : 32) + name.size() + tail.size();
    ByteWriter h;
    h.u8(0x74).u16(flags).u16(unsigned(header_size));
    h.u32(std::uint32_t(m.told_packed())).u32(std::uint32_t(size));
    h.u8(m.unix_host ? 3 : 2).u32(crc32_of(m.data)).u32(dos_time_of(m.mtime - m.mtime % 2));
    h.u8(29).u8(0x30).u16(unsigned(name.size())).u32(m.attributes);
    if (large)
        h.u32(std::uint32_t(m.told_packed() >> 32)).u32(std::uint32_t(size >> 32));
    h.text(name).text(tail.bytes);
    return rar4_block(h) + m.data;
}

inline std::string rar4_archive(const std::vector<HandMember>& members, const Rar4Options& options = {}) {
    std::string out = "Rar!\x1a\x07";
    out += '\0';
    ByteWriter main;
    main.u8(0x73).u16(options.main_flags).u16(13).u16(0).u32(0);
    out += rar4_block(main);
    for (const HandMember& m : members)
        out += rar4_file_block(m);
    if (options.end_block) {
        ByteWriter end;
        end.u8(0x7B).u16(0x4000 | options.end_flags).u16(7);
        out += rar4_block(end);
    }
    return out;
}

// ---- RAR 5 -------------------------------------------------------------

struct Rar5Options {
    std::uint64_t archive_flags = 0;  // 0x0001 volume
    std::uint64_t end_flags = 0;      // 0x0001 another volume follows
    bool encrypted = false;           // an archive encryption header first
};

// A header: CRC-32 of the size field and the header, the size, the header.
inline std::string rar5_header(const ByteWriter& header) {
    ByteWriter size;
    size.number(header.size());
    ByteWriter out;
    out.u32(crc32_of(size.bytes + header.bytes)).text(size.bytes).text(header.bytes);
    return out.bytes;
}

inline ByteWriter rar5_record(unsigned type, const ByteWriter& data) {
    ByteWriter type_and_data;
    type_and_data.number(type).text(data.bytes);
    ByteWriter record;
    record.number(type_and_data.size()).text(type_and_data.bytes);
    return record;
}

// The modification time: a Unix time in the header when it is whole
// seconds on a Unix host, a Unix time with nanoseconds in a time record
// when it is not, a Windows FILETIME record for other hosts.
inline std::string rar5_extra(const HandMember& m, bool& time_in_header) {
    std::string extra;
    time_in_header = m.unix_host && m.nanoseconds == 0;
    if (!time_in_header) {
        ByteWriter time;
        if (m.unix_host)
            time.number(0x1 | 0x2 | 0x10).u32(std::uint32_t(m.mtime)).u32(m.nanoseconds);
        else
            time.number(0x2).u64(std::uint64_t(m.mtime + 11644473600) * 10000000 + m.nanoseconds / 100);
        extra += rar5_record(3, time).bytes;
    }
    if (m.with_ids) {
        ByteWriter owner;
        owner.number(0x1 | 0x2 | 0x4 | 0x8).number(4).text("user").number(5).text("group");
        owner.number(m.owner).number(m.group);
        extra += rar5_record(6, owner).bytes;
    }
    return extra;
}

inline std::string rar5_file_header(const HandMember& m) {
    bool time_in_header = false;
    const std::string extra = rar5_extra(m, time_in_header);
    ByteWriter h;
    const std::uint64_t flags =
        (extra.empty() ? 0 : 0x1) | 0x2 | (m.split_before ? 0x8 : 0) | (m.split_after ? 0x10 : 0);
    h.number(2).number(flags);
    if (!extra.empty())
        h.number(extra.size());
    h.number(m.told_packed());
    h.number((m.directory ? 0x1 : 0) | (time_in_header ? 0x2 : 0) | 0x4).number(m.told_size());
    h.number(m.attributes);
    if (time_in_header)
        h.u32(std::uint32_t(m.mtime));
    h.u32(crc32_of(m.data)).number(0).number(m.unix_host ? 1 : 0);
    h.number(m.name.size()).text(m.name).text(extra);
    return rar5_header(h) + m.data;
}

inline std::string rar5_archive(const std::vector<HandMember>& members, const Rar5Options& options = {}) {
    std::string out = "Rar!\x1a\x07\x01";
    out += '\0';
    if (options.encrypted) {
        ByteWriter crypt;
        crypt.number(4)
            .number(0)
            .number(0)
            .number(1)
            .u8(15)
            .text(std::string(16, 's'))
            .text(std::string(12, 'c'));
        return out + rar5_header(crypt) + std::string(64, '\x5a');
    }
    ByteWriter main;
    main.number(1).number(0).number(options.archive_flags);
    out += rar5_header(main);
    for (const HandMember& m : members)
        out += rar5_file_header(m);
    ByteWriter end;
    end.number(5).number(0).number(options.end_flags);
    return out + rar5_header(end);
}

// ---- ACE ---------------------------------------------------------------

// A header: CRC (the low half of a CRC-32 without its final inversion),
// size, and the header from its type byte on.
inline std::string ace_header(const ByteWriter& header) {
    ByteWriter out;
    out.u16(~crc32_of(header.bytes) & 0xFFFF).u16(unsigned(header.size())).text(header.bytes);
    return out.bytes;
}

inline std::string ace_archive(const std::vector<HandMember>& members, std::uint16_t archive_flags = 0x0100) {
    ByteWriter main;
    main.u8(0).u16(archive_flags).text("**ACE**").u8(20).u8(20).u8(0).u8(0).u32(dos_time_of(1709769600));
    main.text(std::string(8, '\0')).u8(0);  // and the length of an empty AV string
    std::string out = ace_header(main);
    for (const HandMember& m : members) {
        const bool wide = m.told_size() > 0xFFFFFFFFu;
        ByteWriter h;
        h.u8(1).u16(0x0001 | (wide ? 0x0004 : 0) | (m.split_before ? 0x1000 : 0) |
                    (m.split_after ? 0x2000 : 0));
        if (wide)
            h.u64(m.told_packed()).u64(m.told_size());
        else
            h.u32(std::uint32_t(m.told_packed())).u32(std::uint32_t(m.told_size()));
        h.u32(dos_time_of(m.mtime)).u32(m.attributes | (m.directory ? 0x10 : 0)).u32(crc32_of(m.data));
        h.u8(0).u8(0).u16(0).u16(0).u16(unsigned(m.name.size())).text(m.name);
        out += ace_header(h) + m.data;
    }
    return out;
}

// ---- HA ----------------------------------------------------------------

// The path goes before the name with byte FF after each directory.
inline std::string ha_archive(const std::vector<HandMember>& members) {
    ByteWriter out;
    out.text("HA").u16(unsigned(members.size()));
    for (const HandMember& m : members) {
        const std::size_t slash = m.name.rfind('/');
        std::string path = slash == std::string::npos ? "" : m.name.substr(0, slash + 1);
        for (char& c : path)
            if (c == '/')
                c = '\xff';
        const std::string name = slash == std::string::npos ? m.name : m.name.substr(slash + 1);
        out.u8(2 << 4 | (m.directory ? 14 : 0))
            .u32(std::uint32_t(m.told_packed()))
            .u32(std::uint32_t(m.told_size()));
        out.u32(crc32_of(m.data)).u32(std::uint32_t(m.mtime)).text(path).u8(0).text(name).u8(0);
        out.u8(3).u8(2).u16(m.attributes).text(m.data);  // Unix machine data: its type and the mode
    }
    return out.bytes;
}
