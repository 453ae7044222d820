/*
 * Decides from an executable's ELF headers alone whether it links libX11 directly. IsX11 opens the
 * file without blocking and checks that it is a regular file. ElfFile then reads the
 * identification and every program header into segments_. Needed parses each PT_DYNAMIC segment,
 * maps its DT_STRTAB address to a file offset through the PT_LOAD segments, and reads each
 * DT_NEEDED name from that table. The class and byte order found in ReadHeader drive all later
 * decoding, so ReadHeader must run first.
 */
#include "exec/x11_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t PtLoad = 1;
constexpr std::uint32_t PtDynamic = 2;
constexpr std::uint64_t DtNull = 0;
constexpr std::uint64_t DtNeeded = 1;
constexpr std::uint64_t DtStrtab = 5;
// Sanity limits for what a header may claim.
constexpr std::uint64_t MaxProgramHeaders = 4096;
constexpr std::uint64_t MaxDynamicBytes = 1 << 20;
constexpr std::size_t MaxLibraryName = 4096;

struct Segment {
    std::uint64_t type, offset, vaddr, filesz;
};

// Reads the parts of one ELF file, in either class and byte order.
class ElfFile {
public:
    explicit ElfFile(int fd) : fd_(fd) {}

    bool ReadHeader() {
        unsigned char ident[16];
        if (!Read(0, ident, sizeof ident) || std::memcmp(ident,
                                                         "\x7f"
                                                         "ELF",
                                                         4) != 0)
            return false;
        // Byte 4 is the class (1 for 32-bit, 2 for 64-bit) and byte 5 is the data encoding (1
        // little-endian, 2 big-endian); any other value is refused.
        if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
            return false;
        wide_ = ident[4] == 2;
        little_ = ident[5] == 1;
        std::uint64_t phoff = 0, phentsize = 0, phnum = 0;
        // e_phoff, e_phentsize and e_phnum sit at different offsets in the two classes, and
        // e_phoff is 8 bytes wide in 64-bit files.
        if (!Field(wide_ ? 0x20 : 0x1C, wide_ ? 8 : 4, phoff) || !Field(wide_ ? 0x36 : 0x2A, 2, phentsize) ||
            !Field(wide_ ? 0x38 : 0x2C, 2, phnum))
            return false;
        // Entries smaller than a 56-byte (64-bit) or 32-byte (32-bit) program header are refused,
        // because ReadSegment reads that many bytes. Larger entries are stepped over by phentsize.
        if (phnum > MaxProgramHeaders || phentsize < (wide_ ? 56u : 32u))
            return false;
        for (std::uint64_t i = 0; i < phnum; ++i) {
            Segment s{};
            if (!ReadSegment(phoff + i * phentsize, s))
                return false;
            segments_.push_back(s);
        }
        return true;
    }

    // The names of the libraries the file itself needs.
    std::vector<std::string> Needed() {
        std::vector<std::string> names;
        for (const Segment& s : segments_)
            if (s.type == PtDynamic)
                ReadDynamic(s, names);
        return names;
    }

private:
    bool Read(std::uint64_t offset, void* buf, std::size_t n) const {
        // Offsets of 2^62 and above are refused before the cast to off_t, and a short read counts
        // as failure.
        return offset < (1ull << 62) &&
               pread(fd_, buf, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
    }

    std::uint64_t Decode(const unsigned char* p, int bytes) const {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t(p[little_ ? i : bytes - 1 - i]) << (8 * i);
        return v;
    }

    bool Field(std::uint64_t offset, int bytes, std::uint64_t& value) const {
        unsigned char buf[8];
        if (!Read(offset, buf, static_cast<std::size_t>(bytes)))
            return false;
        value = Decode(buf, bytes);
        return true;
    }

    bool ReadSegment(std::uint64_t at, Segment& s) const {
        unsigned char h[56];
        if (!Read(at, h, wide_ ? 56 : 32))
            return false;
        // p_type is the first 4 bytes in both classes; in 64-bit headers p_flags follows it, which
        // moves p_offset to byte 8.
        s.type = Decode(h, 4);
        if (wide_) {
            s.offset = Decode(h + 8, 8);
            s.vaddr = Decode(h + 16, 8);
            s.filesz = Decode(h + 32, 8);
        } else {
            s.offset = Decode(h + 4, 4);
            s.vaddr = Decode(h + 8, 4);
            s.filesz = Decode(h + 16, 4);
        }
        return true;
    }

    // The file offset of a virtual address, through the loaded segments.
    bool FileOffset(std::uint64_t address, std::uint64_t& offset) const {
        for (const Segment& s : segments_)
            if (s.type == PtLoad && address >= s.vaddr && address - s.vaddr < s.filesz) {
                offset = s.offset + (address - s.vaddr);
                return true;
            }
        return false;
    }

    void ReadDynamic(const Segment& dynamic, std::vector<std::string>& names) const {
        if (dynamic.filesz > MaxDynamicBytes)
            return;
        std::vector<unsigned char> bytes(dynamic.filesz);
        if (!Read(dynamic.offset, bytes.data(), bytes.size()))
            return;
        const int word = wide_ ? 8 : 4;
        std::vector<std::uint64_t> needed;
        std::uint64_t strtab = 0;
        bool have_strtab = false;
        // Each entry is a tag and a value of one word each; a trailing partial entry is ignored,
        // and DT_NULL ends the list early.
        for (std::size_t at = 0; at + 2 * word <= bytes.size(); at += 2 * word) {
            const std::uint64_t tag = Decode(&bytes[at], word);
            const std::uint64_t value = Decode(&bytes[at + word], word);
            if (tag == DtNull)
                break;
            if (tag == DtNeeded)
                needed.push_back(value);
            else if (tag == DtStrtab) {
                strtab = value;
                have_strtab = true;
            }
        }
        std::uint64_t table = 0;
        // DT_STRTAB holds a virtual address, so the needed names are read only when a loaded
        // segment covers it.
        if (!have_strtab || !FileOffset(strtab, table))
            return;
        for (std::uint64_t name_offset : needed)
            names.push_back(ReadName(table + name_offset));
    }

    std::string ReadName(std::uint64_t offset) const {
        std::string name;
        char buf[256];
        // The name is read in 256-byte chunks until a NUL, end of file or a read error; the length
        // limit is checked once per chunk.
        while (name.size() < MaxLibraryName) {
            const ssize_t n = pread(fd_, buf, sizeof buf, static_cast<off_t>(offset + name.size()));
            if (n <= 0)
                break;
            if (const void* end = std::memchr(buf, 0, static_cast<std::size_t>(n))) {
                name.append(buf, static_cast<std::size_t>(static_cast<const char*>(end) - buf));
                break;
            }
            name.append(buf, static_cast<std::size_t>(n));
        }
        return name;
    }

    int fd_;
    bool wide_ = false;
    bool little_ = true;
    std::vector<Segment> segments_;
};

}  // namespace

bool IsX11(const Westring& program) {
    // Non-blocking, so that a FIFO in the program's place cannot stall us.
    const int fd = open(program.ToUTF8().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    bool x11 = false;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ElfFile elf(fd);
        if (elf.ReadHeader())
            for (const std::string& library : elf.Needed())
                x11 = x11 || library.find("libX11") != std::string::npos;
    }
    close(fd);
    return x11;
}
