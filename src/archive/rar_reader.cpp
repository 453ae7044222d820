// RAR: both header formats start with "Rar!" 1A 07; the next byte tells
// the block format of RAR 1.5 to 4.x (00) from RAR 5 (01 00).  Here the
// signature search and the older format.
#include <lzma.h>

#include <cstring>
#include <vector>

#include "archive/byte_order.h"
#include "archive/member_names.h"
#include "archive/rar_format.h"

namespace {

// The six bytes both formats share; the seventh byte chooses the format.
constexpr unsigned char RarStart[6] = {'R', 'a', 'r', '!', 0x1A, 0x07};
// Passed to find_in_executable when the input does not start with the signature.
constexpr std::int64_t ExecutableWindow = 0x20000;

// The short header is CRC, type, flags and size; a long block adds a 4-byte data size, 11 bytes in
// all.
constexpr int BlockHeaderSize = 7;
constexpr int LongBlockHeaderSize = 11;
constexpr unsigned MainBlock = 0x73;
constexpr unsigned FileBlock = 0x74;
constexpr unsigned ServiceBlock = 0x7A;
constexpr unsigned EndBlock = 0x7B;

constexpr std::uint16_t LongBlock = 0x8000;
constexpr std::uint16_t EncryptedHeaders = 0x0080;  // of the main block
constexpr std::uint16_t LargeFile = 0x0100;
constexpr std::uint16_t UnicodeName = 0x0200;
constexpr std::uint16_t SaltPresent = 0x0400;
constexpr std::uint16_t ExtendedTime = 0x1000;
constexpr std::uint16_t DictionaryBits = 0x00E0;  // all set: a directory

// A larger file header is Bad.
constexpr std::size_t MaxFileHeader = 8192;
// File fields end at 32 bytes, or at 40 with a large file's two 4-byte high halves; the name
// follows them.
constexpr int FileFieldsSize = 32;
constexpr int LargeFieldsSize = 40;
constexpr int SaltSize = 8;
// Hosts below this value get masked attributes, this one a mode, higher ones neither.
constexpr int FirstUnixHost = 3;

struct Block {
    std::int64_t at = 0;
    std::uint16_t crc = 0;
    unsigned type = 0;
    std::uint16_t flags = 0;
    std::uint16_t size = 0;
    std::uint64_t data_size = 0;  // the added size: data after the header
};

enum class Outcome { Read, End, Bad };

Outcome read_block(ArchiveReading& r, std::int64_t at, Block& block) {
    // Sized for the large fields, so the read at offset 32 fits.
    unsigned char h[LargeFieldsSize];
    if (!r.read(at, h, BlockHeaderSize))
        return Outcome::End;
    block.at = at;
    block.crc = le16(h);
    block.type = h[2];
    block.flags = le16(h + 3);
    block.size = le16(h + 5);
    block.data_size = 0;
    // A size below 7, or below 11 for a long block, is Bad.
    if (block.size < BlockHeaderSize || ((block.flags & LongBlock) && block.size < LongBlockHeaderSize))
        return Outcome::Bad;
    if (!(block.flags & LongBlock))
        return Outcome::Read;
    if (!r.read(at + BlockHeaderSize, h + BlockHeaderSize, 4))
        return Outcome::End;
    block.data_size = le32(h + BlockHeaderSize);
    // Files and service data give the high half of their size separately.
    const bool large = (block.type == FileBlock || block.type == ServiceBlock) && (block.flags & LargeFile);
    // The high 32 bits are read only when the header reaches offset 36.
    if (large && block.size >= LargeFieldsSize) {
        if (!r.read(at + 32, h + 32, 4))
            return Outcome::End;
        block.data_size |= std::uint64_t(le32(h + 32)) << 32;
    }
    return Outcome::Read;
}

// The extended time fields: the modification time's nibble says whether
// it is there, how many bytes of 100 ns units follow and whether the DOS
// time's even second is one more.
void read_extended_time(const unsigned char* h, std::size_t at, std::size_t size, TimeStamp& time) {
    // With no DOS time there is nothing to refine.
    if (at + 2 > size || time.seconds == NoArchiveTime)
        return;
    // Only the top nibble, the modification time's, is used; the other times' nibbles are ignored.
    const unsigned nibble = le16(h + at) >> 12;
    at += 2;
    if (!(nibble & 8))
        return;
    // Zero to three bytes, lowest first, placed at the top of a 24-bit value. Example: with count
    // 2 the bytes b0, b1 give b0 << 8 | b1 << 16.
    const std::size_t count = nibble & 3;
    if (at + count > size)
        return;
    std::uint32_t units = 0;
    for (std::size_t j = 0; j < count; ++j)
        units |= std::uint32_t(h[at + j]) << ((j + 3 - count) * 8);
    if (nibble & 4)
        ++time.seconds;
    // 24 bits can exceed one second of 100 ns units (10,000,000), so larger values are ignored.
    if (units < 10000000)
        time.nanoseconds = units * 100;
}

// Whether the header's CRC (the low half of the CRC-32 of everything
// after the CRC field) matches.
bool crc_matches(const std::vector<unsigned char>& h, std::uint16_t crc) {
    return (lzma_crc32(h.data() + 2, h.size() - 2, 0) & 0xFFFF) == crc;
}

Outcome read_file_block(ArchiveReading& r, const Block& block) {
    // The checks before the CRC keep every later offset inside h.
    if (block.size > MaxFileHeader)
        return Outcome::Bad;
    std::vector<unsigned char> h(block.size);
    if (!r.read(block.at, h.data(), h.size()))
        return Outcome::End;
    const bool large = block.flags & LargeFile;
    const std::size_t name_at = large ? LargeFieldsSize : FileFieldsSize;
    if (h.size() < name_at)
        return Outcome::Bad;
    // The name size is a 16-bit field at offset 26.
    const std::size_t name_size = le16(h.data() + 26);
    if (name_size > h.size() - name_at)
        return Outcome::Bad;
    // A bad CRC is reported and ends the listing without failing it.
    if (!crc_matches(h, block.crc)) {
        r.report(RarHeaderError);
        return Outcome::End;
    }
    MemberInfo info;
    // Masked to stay non-negative.
    info.packed = std::int64_t(block.data_size & INT64_MAX);
    // The low size word is at 11, and for a large file the high one is at 36.
    info.size = std::int64_t((le32(h.data() + 11) | (large ? std::uint64_t(le32(h.data() + 36)) << 32 : 0)) &
                             INT64_MAX);
    // Built from the DOS time words at offsets 20 and 22.
    info.time = TimeStamp::FromDos(le16(h.data() + 22), le16(h.data() + 20));
    info.directory = (block.flags & DictionaryBits) == DictionaryBits;
    const std::uint32_t attributes = le32(h.data() + 28);
    const int host = h[15];
    if (host < FirstUnixHost)
        info.attributes = std::uint16_t(attributes & 0x36);
    else if (host == FirstUnixHost)
        info.mode = attributes;
    if (info.directory)
        info.size = 0;
    if (block.flags & ExtendedTime)
        read_extended_time(h.data(), name_at + name_size + ((block.flags & SaltPresent) ? SaltSize : 0),
                           h.size(), info.time);
    const unsigned char* name = h.data() + name_at;
    r.add((block.flags & UnicodeName) ? DecodeRarUnicodeName(name, name_size, r.codepage)
                                      : DecodeCodePageName(name, name_size, r.codepage),
          info);
    return Outcome::Read;
}

}  // namespace

// The first block must be the main block, otherwise -1. Blocks other than file blocks are stepped
// over by size plus data_size. An end block, the end of input or an offset of -1 stops with 0,
// while a Bad block fails the reading.
int read_rar4_blocks(ArchiveReading& r, std::int64_t start) {
    Block main;
    if (read_block(r, start, main) != Outcome::Read || main.type != MainBlock)
        return -1;
    if (main.flags & EncryptedHeaders)
        return r.fail(RarEncryptedHeaders);
    for (std::int64_t at = offset_after(start, main.size, main.data_size); at >= 0;) {
        Block block;
        switch (read_block(r, at, block)) {
        case Outcome::End:
            return 0;
        case Outcome::Bad:
            return r.fail(RarHeaderError);
        case Outcome::Read:
            break;
        }
        if (block.type == EndBlock)
            return 0;
        if (block.type == FileBlock) {
            const Outcome file = read_file_block(r, block);
            if (file == Outcome::Bad)
                return r.fail(RarHeaderError);
            if (file == Outcome::End)
                return 0;
            if (r.broken_off())
                return -1;
        }
        at = offset_after(at, block.size, block.data_size);
    }
    return 0;
}

// Looks for the signature at offset 0 first, then searches for it. Byte 6 equal to 0 selects the
// older blocks from at + 7, and bytes 1 then 0 select RAR 5 headers from at + 8. Anything else, or
// no signature, gives -1.
int read_rar(ArchiveReading& r) {
    std::int64_t at = -1;
    unsigned char start[sizeof RarStart];
    if (r.read(0, start, sizeof start) && std::memcmp(start, RarStart, sizeof start) == 0)
        at = 0;
    else
        at = find_in_executable(r.input, RarStart, sizeof RarStart, ExecutableWindow);
    unsigned char version[2] = {0xFF, 0xFF};
    if (at < 0 || !r.read(at + 6, version, 1))
        return -1;
    if (version[0] == 0)
        return read_rar4_blocks(r, at + 7);
    if (version[0] == 1 && r.read(at + 7, version + 1, 1) && version[1] == 0)
        return read_rar5_headers(r, at + 8);
    return -1;
}
