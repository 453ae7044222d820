// 7-Zip: a 32-byte signature header points at the file list at the end of
// the archive, which is either plain or itself packed in a folder (and
// then read through liblzma).  Every number of the list is checked against
// the bytes that remain before anything is sized by it.
#include <lzma.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/byte_order.h"
#include "archive/member_names.h"
#include "archive/sevenzip_folder.h"

namespace {

constexpr unsigned char Signature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
constexpr int SignatureHeaderSize = 32;
// Far beyond the file list of a million members.
constexpr std::uint64_t MaxFileList = 256u << 20;
// A packed list naming a packed list naming ... ends somewhere.
constexpr int MaxListPackings = 4;
constexpr std::uint64_t MaxCoderStreams = 32;
constexpr std::uint32_t DirectoryAttribute = 0x10;
constexpr std::uint32_t UnixModeAttribute = 0x8000;

enum Property : std::uint64_t {
    End = 0x00,
    Header = 0x01,
    ArchiveProperties = 0x02,
    AdditionalStreamsInfo = 0x03,
    MainStreamsInfo = 0x04,
    FilesInfo = 0x05,
    PackInfo = 0x06,
    UnpackInfo = 0x07,
    SubStreamsInfo = 0x08,
    Size = 0x09,
    Crc = 0x0A,
    Folder = 0x0B,
    CodersUnpackSize = 0x0C,
    NumUnpackStream = 0x0D,
    EmptyStream = 0x0E,
    EmptyFile = 0x0F,
    Anti = 0x10,
    Name = 0x11,
    MTime = 0x14,
    WinAttributes = 0x15,
    EncodedHeader = 0x17,
};

// What ends the reading of a file list.
enum class ListFault { Damaged, Unsupported };

// A cursor over bytes of the file list; reading past them is damage.
class ListBytes {
public:
    ListBytes(const unsigned char* bytes, std::uint64_t n) : at_(bytes), left_(n) {}

    std::uint64_t remaining() const { return left_; }
    const unsigned char* here() const { return at_; }

    unsigned byte() { return *advance(1); }
    std::uint32_t u32() { return le32(advance(4)); }
    std::uint64_t u64() { return le64(advance(8)); }
    // The variable-length number: the leading one bits of the first byte
    // count the bytes that follow.
    std::uint64_t number() {
        const unsigned first = byte();
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            const unsigned mask = 0x80u >> i;
            if (!(first & mask))
                return value | std::uint64_t(first & (mask - 1)) << (8 * i);
            value |= std::uint64_t(byte()) << (8 * i);
        }
        return value;
    }
    // A count of things that take at least one byte each.
    std::uint64_t count() {
        const std::uint64_t n = number();
        if (n > left_)
            throw ListFault::Damaged;
        return n;
    }
    std::string bytes(std::uint64_t n) {
        const unsigned char* p = advance(n);
        return std::string(reinterpret_cast<const char*>(p), std::size_t(n));
    }
    ListBytes take(std::uint64_t n) { return ListBytes(advance(n), n); }
    void expect(std::uint64_t property) {
        if (number() != property)
            throw ListFault::Damaged;
    }

private:
    const unsigned char* advance(std::uint64_t n) {
        if (n > left_)
            throw ListFault::Damaged;
        const unsigned char* p = at_;
        at_ += n;
        left_ -= n;
        return p;
    }

    const unsigned char* at_;
    std::uint64_t left_;
};

// n flags, the first in the high bit of the first byte.
std::vector<bool> read_bits(ListBytes& in, std::uint64_t n) {
    if (n > in.remaining() * 8)
        throw ListFault::Damaged;
    std::vector<bool> bits(static_cast<std::size_t>(n));
    unsigned byte = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (i % 8 == 0)
            byte = in.byte();
        bits[std::size_t(i)] = byte & (0x80u >> (i % 8));
    }
    return bits;
}

// Flags led by an all-defined byte.
std::vector<bool> read_defined(ListBytes& in, std::uint64_t n) {
    if (in.byte())
        return std::vector<bool>(std::size_t(n), true);
    return read_bits(in, n);
}

std::vector<std::pair<bool, std::uint32_t>> read_digests(ListBytes& in, std::uint64_t n) {
    const std::vector<bool> defined = read_defined(in, n);
    std::vector<std::pair<bool, std::uint32_t>> digests(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < digests.size(); ++i)
        if (defined[i])
            digests[i] = {true, in.u32()};
    return digests;
}

// What the streams of a file list hold: packed streams, the folders that
// decode them, and the files' data inside the folders.
struct StreamsInfo {
    std::uint64_t pack_position = 0;
    std::vector<std::uint64_t> pack_sizes;
    std::vector<SevenZipFolder> folders;
    std::vector<std::uint64_t> file_sizes;  // one per stream of data
};

void read_pack_info(ListBytes& in, StreamsInfo& s) {
    s.pack_position = in.number();
    const std::uint64_t n = in.count();
    for (std::uint64_t id = in.number(); id != End; id = in.number()) {
        if (id == Size) {
            s.pack_sizes.resize(std::size_t(n));
            for (std::uint64_t& size : s.pack_sizes)
                size = in.number();
        } else if (id == Crc) {
            read_digests(in, n);
        } else {
            throw ListFault::Damaged;
        }
    }
}

SevenZipFolder read_folder(ListBytes& in) {
    SevenZipFolder folder;
    folder.coders.resize(std::size_t(in.count()));
    std::uint64_t ins = 0, outs = 0;
    for (SevenZipCoder& coder : folder.coders) {
        const unsigned flags = in.byte();
        if (flags & 0x80)
            throw ListFault::Unsupported;  // alternative methods
        coder.method = in.bytes(flags & 0x0F);
        if (flags & 0x10) {
            coder.in_streams = in.number();
            coder.out_streams = in.number();
        }
        if (flags & 0x20)
            coder.properties = in.bytes(in.count());
        if (coder.in_streams > MaxCoderStreams || coder.out_streams > MaxCoderStreams)
            throw ListFault::Damaged;
        ins += coder.in_streams;
        outs += coder.out_streams;
    }
    if (outs == 0 || ins < outs - 1)
        throw ListFault::Damaged;
    folder.bindings.resize(std::size_t(outs - 1));
    for (auto& [in_index, out_index] : folder.bindings) {
        in_index = in.number();
        out_index = in.number();
        if (in_index >= ins || out_index >= outs)
            throw ListFault::Damaged;
    }
    const std::uint64_t packed = ins - folder.bindings.size();
    if (packed == 1) {
        for (std::uint64_t i = 0; i < ins && folder.packed_streams.empty(); ++i)
            if (std::none_of(folder.bindings.begin(), folder.bindings.end(),
                             [&](const auto& b) { return b.first == i; }))
                folder.packed_streams.push_back(i);
        if (folder.packed_streams.empty())
            throw ListFault::Damaged;
    } else {
        folder.packed_streams.resize(std::size_t(packed));
        for (std::uint64_t& index : folder.packed_streams)
            if ((index = in.number()) >= ins)
                throw ListFault::Damaged;
    }
    folder.unpack_sizes.resize(std::size_t(outs));
    return folder;
}

void read_unpack_info(ListBytes& in, StreamsInfo& s) {
    in.expect(Folder);
    s.folders.resize(std::size_t(in.count()));
    if (in.byte() != 0)
        throw ListFault::Unsupported;  // folders kept in another stream
    for (SevenZipFolder& folder : s.folders)
        folder = read_folder(in);
    in.expect(CodersUnpackSize);
    for (SevenZipFolder& folder : s.folders)
        for (std::uint64_t& size : folder.unpack_sizes)
            size = in.number();
    for (std::uint64_t id = in.number(); id != End; id = in.number()) {
        if (id != Crc)
            throw ListFault::Damaged;
        const auto digests = read_digests(in, s.folders.size());
        for (std::size_t i = 0; i < s.folders.size(); ++i)
            std::tie(s.folders[i].has_crc, s.folders[i].crc) = digests[i];
    }
}

// How many files each folder holds and their sizes; without this the
// folders hold one file each.
void read_substreams(ListBytes& in, StreamsInfo& s) {
    std::vector<std::uint64_t> counts(s.folders.size(), 1);
    std::uint64_t id = in.number();
    if (id == NumUnpackStream) {
        std::uint64_t beyond_first = 0;
        for (std::uint64_t& n : counts) {
            n = in.number();
            // Each file but a folder's first takes a size of one byte or more.
            beyond_first += n > 0 ? n - 1 : 0;
            if (n > in.remaining() || beyond_first > in.remaining())
                throw ListFault::Damaged;
        }
        id = in.number();
    }
    s.file_sizes.clear();
    // Exactly one size a file, without the slack of growing (the counts
    // are bounded by the list's bytes above).
    s.file_sizes.reserve(std::accumulate(counts.begin(), counts.end(), std::size_t(0)));
    for (std::size_t f = 0; f < s.folders.size(); ++f) {
        if (counts[f] == 0)
            continue;
        if (counts[f] > 1 && id != Size)
            throw ListFault::Damaged;
        const std::uint64_t total = s.folders[f].unpack_size();
        std::uint64_t sum = 0;
        for (std::uint64_t j = 1; j < counts[f]; ++j) {
            const std::uint64_t size = in.number();
            if (size > total - sum)
                throw ListFault::Damaged;
            sum += size;
            s.file_sizes.push_back(size);
        }
        s.file_sizes.push_back(total - sum);
    }
    if (id == Size)
        id = in.number();
    for (; id != End; id = in.number()) {
        if (id != Crc)
            throw ListFault::Damaged;
        std::uint64_t unknown = 0;
        for (std::size_t f = 0; f < s.folders.size(); ++f)
            if (!(counts[f] == 1 && s.folders[f].has_crc))
                unknown += counts[f];
        read_digests(in, unknown);
    }
}

StreamsInfo read_streams_info(ListBytes& in) {
    StreamsInfo s;
    bool substreams = false;
    for (std::uint64_t id = in.number(); id != End; id = in.number()) {
        if (id == PackInfo)
            read_pack_info(in, s);
        else if (id == UnpackInfo)
            read_unpack_info(in, s);
        else if (id == SubStreamsInfo) {
            read_substreams(in, s);
            substreams = true;
        } else
            throw ListFault::Damaged;
    }
    if (!substreams)
        for (const SevenZipFolder& folder : s.folders)
            s.file_sizes.push_back(folder.unpack_size());
    return s;
}

bool flag(const std::vector<bool>& flags, std::uint64_t i) {
    return i < flags.size() && flags[std::size_t(i)];
}

// Values some of the files have (times, attributes), copied out of the
// list and read in file order.
class FileValues {
public:
    void read(ListBytes& in, std::uint64_t files, int width) {
        defined_ = read_defined(in, files);
        if (in.byte() != 0)
            throw ListFault::Unsupported;  // values kept in another stream
        values_.assign(reinterpret_cast<const char*>(in.here()), std::size_t(in.remaining()));
        width_ = width;
    }
    // The value of file i (the files asked for in order), false when it has none.
    bool next(std::uint64_t i, std::uint64_t& value) {
        if (!flag(defined_, i))
            return false;
        ListBytes rest(reinterpret_cast<const unsigned char*>(values_.data()) + used_,
                       values_.size() - used_);
        value = width_ == 8 ? rest.u64() : rest.u32();
        used_ += std::size_t(width_);
        return true;
    }

private:
    std::vector<bool> defined_;
    std::string values_;
    std::size_t used_ = 0;
    int width_ = 0;
};

// Bytes in pages of their own: freeing them gives the memory back to the
// system at once, where freed heap memory between blocks still in use would
// stay with the process and count towards its peak.
class PagedBytes {
public:
    PagedBytes(const unsigned char* bytes, std::size_t n) : size_(n) {
        void* pages =
            mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<unsigned char*>(pages);
        std::memcpy(data_, bytes, n);
    }
    PagedBytes(PagedBytes&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    PagedBytes(const PagedBytes&) = delete;
    PagedBytes& operator=(const PagedBytes&) = delete;
    PagedBytes& operator=(PagedBytes&&) = delete;
    ~PagedBytes() { release(); }

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    void release() {
        if (data_)
            munmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The names of the files (UTF-16LE, each ended by a zero unit), copied out
// of the list in pieces of whole names.  Each piece is freed once its names
// are read, so that the names and the items made of them are never held
// whole at once.
class FileNames {
public:
    // Few enough pieces that mapping and unmapping them costs little, small
    // enough that little of what is read stays held.
    static constexpr std::size_t PieceSize = 1024 * 1024;

    void read(const ListBytes& in) {
        const unsigned char* bytes = in.here();
        const std::size_t n = std::size_t(in.remaining());
        std::size_t start = 0;
        for (std::size_t i = 0; i + 1 < n; i += 2)
            if (bytes[i] == 0 && bytes[i + 1] == 0 && i + 2 - start >= PieceSize) {
                pieces_.emplace_back(bytes + start, i + 2 - start);
                start = i + 2;
            }
        if (start < n)
            pieces_.emplace_back(bytes + start, n - start);
    }
    // The next name; reading past the last one is damage.
    Westring next() {
        while (piece_ < pieces_.size() && used_ == pieces_[piece_].size()) {
            pieces_[piece_++].release();
            used_ = 0;
        }
        if (piece_ == pieces_.size())
            throw ListFault::Damaged;
        const PagedBytes& piece = pieces_[piece_];
        ListBytes names(piece.data() + used_, piece.size() - used_);
        const unsigned char* start = names.here();
        std::size_t units = 0;
        while (names.byte() | names.byte())
            ++units;
        used_ = piece.size() - std::size_t(names.remaining());
        return DecodeSevenZipName(start, units);
    }

private:
    std::vector<PagedBytes> pieces_;
    std::size_t piece_ = 0;
    std::size_t used_ = 0;  // bytes of the current piece read
};

// The properties of the files: flags over all files (or over the files
// without data, for the empty-file and anti flags), and where the names
// and values lie in the list, read as the files are listed.
struct FileProperties {
    std::uint64_t count = 0;
    std::vector<bool> empty_stream, empty_file, anti;
    bool has_names = false;
    FileNames names;
    FileValues times, attributes;
};

FileProperties read_files_info(ListBytes& in, std::uint64_t streams) {
    FileProperties f;
    f.count = in.number();
    // A file has a stream of data or a flag in the empty-stream bits.
    if (f.count > streams + in.remaining() * 8)
        throw ListFault::Damaged;
    std::uint64_t empties = 0;
    for (std::uint64_t type = in.number(); type != End; type = in.number()) {
        ListBytes data = in.take(in.number());
        switch (type) {
        case EmptyStream:
            f.empty_stream = read_bits(data, f.count);
            empties = std::uint64_t(std::count(f.empty_stream.begin(), f.empty_stream.end(), true));
            break;
        case EmptyFile:
            f.empty_file = read_bits(data, empties);
            break;
        case Anti:
            f.anti = read_bits(data, empties);
            break;
        case Name:
            if (data.byte() != 0)
                throw ListFault::Unsupported;  // names kept in another stream
            f.names.read(data);
            f.has_names = true;
            break;
        case MTime:
            f.times.read(data, f.count, 8);
            break;
        case WinAttributes:
            f.attributes.read(data, f.count, 4);
            break;
        default:
            break;  // times of creation and access, comments, padding
        }
    }
    return f;
}

Westring name_from_archive(const Westring& path) {
    Westring name = path.mid(path.rchr(L'/') + 1);
    const int dot = name.rchr(L'.');
    return dot > 0 ? name.left(dot) : name;
}

void list_files(ArchiveReading& r, const StreamsInfo& s, FileProperties& f) {
    std::uint64_t stream = 0, empty = 0;
    for (std::uint64_t i = 0; i < f.count; ++i) {
        MemberInfo info;
        bool anti = false;
        if (flag(f.empty_stream, i)) {
            info.size = 0;
            info.directory = !flag(f.empty_file, empty);
            anti = flag(f.anti, empty);
            ++empty;
        } else {
            if (stream >= s.file_sizes.size())
                throw ListFault::Damaged;
            info.size = std::int64_t(s.file_sizes[stream++] & INT64_MAX);
        }
        std::uint64_t value = 0;
        if (f.times.next(i, value))
            info.time = FromWindowsFileTime(value);
        if (f.attributes.next(i, value)) {
            const auto attributes = std::uint32_t(value);
            info.directory = info.directory || (attributes & DirectoryAttribute);
            info.attributes = std::uint16_t(attributes & 0x27);
            if (attributes & UnixModeAttribute)
                info.mode = attributes >> 16;
        }
        if (info.directory)
            info.size = 0;
        const Westring name = f.has_names ? f.names.next() : name_from_archive(r.archive_path);
        if (anti)
            continue;  // marks a deletion for an update, holds nothing
        r.add(name, info);
        if (r.broken_off())
            return;
    }
}

// What the list says of the files, kept outside the list so that the
// list can go before the items are made.
struct FileList {
    StreamsInfo main;
    FileProperties files;
};

FileList read_header(ListBytes& in) {
    std::uint64_t id = in.number();
    if (id == ArchiveProperties) {
        while (in.number() != End)
            in.take(in.number());
        id = in.number();
    }
    if (id == AdditionalStreamsInfo) {
        read_streams_info(in);
        id = in.number();
    }
    FileList list;
    if (id == MainStreamsInfo) {
        list.main = read_streams_info(in);
        id = in.number();
    }
    if (id == FilesInfo) {
        list.files = read_files_info(in, list.main.file_sizes.size());
        id = in.number();
    }
    if (id != End)
        throw ListFault::Damaged;
    return list;
}

// The file list that a packed list unpacks to.
std::string unpack_list(ArchiveReading& r, ListBytes& in) {
    const StreamsInfo s = read_streams_info(in);
    if (s.folders.empty() || s.pack_sizes.empty())
        throw ListFault::Damaged;
    const SevenZipFolder& folder = s.folders[0];
    const std::uint64_t packed_size = s.pack_sizes[0];
    if (s.pack_position > std::uint64_t(INT64_MAX) - SignatureHeaderSize ||
        !r.input.holds(SignatureHeaderSize + std::int64_t(s.pack_position), packed_size) ||
        folder.unpack_size() > MaxFileList)
        throw ListFault::Damaged;
    std::string packed(std::size_t(packed_size), '\0');
    if (!r.read(SignatureHeaderSize + std::int64_t(s.pack_position), packed.data(), packed.size()))
        throw ListFault::Damaged;
    std::string list;
    switch (decode_folder(folder, packed, list)) {
    case FolderDecode::Done:
        return list;
    case FolderDecode::Unsupported:
        throw ListFault::Unsupported;
    default:
        throw ListFault::Damaged;
    }
}

bool crc_matches(const void* bytes, std::size_t n, std::uint32_t crc) {
    return lzma_crc32(static_cast<const std::uint8_t*>(bytes), n, 0) == crc;
}

}  // namespace

int read_7z(ArchiveReading& r) {
    unsigned char start[SignatureHeaderSize];
    if (!r.read(0, start, sizeof start) || std::memcmp(start, Signature, sizeof Signature) != 0)
        return -1;
    const std::uint64_t offset = le64(start + 12);
    const std::uint64_t size = le64(start + 20);
    if (!crc_matches(start + 12, 20, le32(start + 8)) || offset > std::uint64_t(INT64_MAX) ||
        !r.input.holds(SignatureHeaderSize + std::int64_t(offset), size))
        return r.fail(L"7-Zip corrupt, cannot read file list");
    if (size == 0)
        return 0;  // an archive of nothing
    std::string list(std::size_t(size), '\0');
    if (!r.read(SignatureHeaderSize + std::int64_t(offset), list.data(), list.size()) ||
        !crc_matches(list.data(), list.size(), le32(start + 28)))
        return r.fail(L"7-Zip corrupt, cannot read file list");
    try {
        FileList files;
        for (int packings = 0;; ++packings) {
            ListBytes in(reinterpret_cast<const unsigned char*>(list.data()), list.size());
            const std::uint64_t id = in.number();
            if (id == Header) {
                files = read_header(in);
                break;
            }
            if (id != EncodedHeader || packings == MaxListPackings)
                throw ListFault::Damaged;
            list = unpack_list(r, in);
        }
        std::string().swap(list);
        list_files(r, files.main, files.files);
    } catch (ListFault fault) {
        return r.fail(fault == ListFault::Unsupported ? L"7-Zip file list packed with an unknown method in"
                                                      : L"7-Zip corrupt, cannot read file list");
    }
    return r.broken_off() ? -1 : 0;
}
