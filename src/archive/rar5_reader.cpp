// RAR 5: every header is a CRC-32, its size as a variable-length number
// and that many bytes; fields are such numbers (7 bits a byte, low groups
// first, the high bit saying another byte follows) or little-endian
// integers, and a header may end in an extra area of typed records.
#include <lzma.h>

#include <vector>

#include "archive/byte_order.h"
#include "archive/member_names.h"
#include "archive/rar_format.h"

namespace {

// Ten bytes of 7 bits give 70 bits, enough for any 64-bit value.
constexpr int MaxNumberBytes = 10;
// A larger header is treated as Bad, which fails the whole reading.
constexpr std::uint64_t MaxHeaderSize = 2 * 1024 * 1024;

enum HeaderType : std::uint64_t { MainHeader = 1, FileHeader = 2, EncryptionHeader = 4, EndHeader = 5 };
constexpr std::uint64_t HasExtraArea = 0x0001;
constexpr std::uint64_t HasDataArea = 0x0002;

// Bits of a file header's own flags field.
constexpr std::uint64_t DirectoryFile = 0x0001;
constexpr std::uint64_t UnixTimeField = 0x0002;
constexpr std::uint64_t CrcField = 0x0004;
constexpr std::uint64_t SizeUnknown = 0x0008;
constexpr std::uint64_t UnixHost = 1;

// Types of extra-area records, then the flags inside the time and owner records.
constexpr std::uint64_t TimeRecord = 3;
constexpr std::uint64_t OwnerRecord = 6;
constexpr std::uint64_t TimeIsUnix = 0x0001;
constexpr std::uint64_t ModificationTime = 0x0002;
constexpr std::uint64_t CreationTime = 0x0004;
constexpr std::uint64_t AccessTime = 0x0008;
constexpr std::uint64_t UnixNanoseconds = 0x0010;
constexpr std::uint64_t OwnerName = 0x0001;
constexpr std::uint64_t GroupName = 0x0002;
constexpr std::uint64_t OwnerId = 0x0004;
constexpr std::uint64_t GroupId = 0x0008;

// FILETIME counts 100 ns units; FiletimeToUnix is the shift in seconds from its epoch to the Unix
// epoch.
constexpr std::int64_t FiletimeUnitsPerSecond = 10000000;
constexpr std::int64_t FiletimeToUnix = 11644473600;

// Fields read from a header's bytes; reading past them sets a flag
// instead, so one check after a group of fields does.
class Fields {
public:
    Fields(const unsigned char* bytes, std::size_t n) : p_(bytes), n_(n) {}

    // Example: bytes 0x96 0x01 give 0x16 | 1 << 7 = 150. Running out of bytes, or ten bytes all
    // with the high bit set, clears ok_ and returns 0.
    std::uint64_t number() {
        std::uint64_t value = 0;
        for (int i = 0; i < MaxNumberBytes; ++i) {
            if (at_ >= n_)
                break;
            const unsigned char byte = p_[at_++];
            value |= std::uint64_t(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80))
                return value;
        }
        ok_ = false;
        return 0;
    }
    // take advances first, so the value is read from at_ - 4; a failed take returns 0.
    std::uint32_t u32() { return take(4) ? le32(p_ + at_ - 4) : 0; }
    std::uint64_t u64() { return take(8) ? le64(p_ + at_ - 8) : 0; }
    const unsigned char* bytes(std::uint64_t n) { return take(n) ? p_ + at_ - n : nullptr; }
    // Comparing n with n_ - at_ avoids overflowing at_ + n. Once ok_ is false every later take
    // fails, so one ok() check covers a group of reads.
    bool take(std::uint64_t n) {
        if (!ok_ || n > n_ - at_) {
            ok_ = false;
            return false;
        }
        at_ += std::size_t(n);
        return true;
    }

    bool ok() const { return ok_; }
    std::size_t used() const { return at_; }
    std::size_t left() const { return n_ - at_; }

private:
    const unsigned char* p_;
    std::size_t n_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// One header as read_header leaves it for the type-specific readers.
struct Header {
    std::vector<unsigned char> bytes;  // from the type on
    std::uint64_t type = 0;
    std::uint64_t flags = 0;
    std::uint64_t extra_size = 0;
    std::uint64_t data_size = 0;
    std::size_t fields_at = 0;  // where the type's own fields begin
    std::int64_t next = -1;     // where the next header begins
};

enum class Outcome { Read, End, Bad, Damaged };

Outcome read_header(ArchiveReading& r, std::int64_t at, Header& header) {
    // Holds the 4-byte CRC plus the longest size number.
    unsigned char head[4 + MaxNumberBytes] = {};
    const std::int64_t available = r.input.size() - at;
    // Fewer than 5 bytes left, or a short read, counts as the end of the list, not as an error.
    if (available < 5 || !r.read(at, head, std::size_t(std::min<std::int64_t>(available, sizeof head))))
        return Outcome::End;
    // The size number is read only from bytes actually present.
    Fields size_field(head + 4, std::size_t(std::min<std::int64_t>(available - 4, MaxNumberBytes)));
    const std::uint64_t size = size_field.number();
    if (!size_field.ok())
        return Outcome::End;
    if (size == 0 || size > MaxHeaderSize)
        return Outcome::Bad;
    const std::size_t size_length = size_field.used();
    // The CRC covers the size field and the header.
    std::vector<unsigned char> covered(size_length + std::size_t(size));
    if (!r.read(at + 4, covered.data(), covered.size()))
        return Outcome::End;
    // A CRC mismatch is Damaged: it is reported and the entries listed so far are kept.
    if (lzma_crc32(covered.data(), covered.size(), 0) != le32(head))
        return Outcome::Damaged;
    // Keeps the bytes from the type on, dropping the size field.
    header.bytes.assign(covered.begin() + std::ptrdiff_t(size_length), covered.end());
    Fields fields(header.bytes.data(), header.bytes.size());
    header.type = fields.number();
    header.flags = fields.number();
    header.extra_size = (header.flags & HasExtraArea) ? fields.number() : 0;
    header.data_size = (header.flags & HasDataArea) ? fields.number() : 0;
    // The extra area sits at the end of the header, so it must fit in what is left after the
    // common fields.
    if (!fields.ok() || header.extra_size > fields.left())
        return Outcome::Damaged;
    header.fields_at = fields.used();
    // at + 4 + size_length + size + data_size, or -1 on overflow, which ends the loop in
    // read_rar5_headers.
    header.next = offset_after(at, 4 + size_length + size, header.data_size);
    return Outcome::Read;
}

// Example: 10,000,000 units are one second; the remainder times 100 gives nanoseconds.
TimeStamp from_filetime(std::uint64_t filetime) {
    const std::int64_t seconds = std::int64_t(filetime / FiletimeUnitsPerSecond) - FiletimeToUnix;
    return TimeStamp(seconds, std::uint32_t(filetime % FiletimeUnitsPerSecond) * 100);
}

// The time record: modification, creation and access times as the flags
// say, Unix seconds or Windows FILETIMEs, then the nanoseconds of each
// Unix time present.
void read_times(Fields& record, MemberInfo& info) {
    const std::uint64_t flags = record.number();
    const bool unix_time = flags & TimeIsUnix;
    auto read_time = [&] { return unix_time ? TimeStamp(record.u32(), 0) : from_filetime(record.u64()); };
    // Without a modification time there is nothing to keep.
    if (!(flags & ModificationTime))
        return;
    TimeStamp modified = read_time();
    // The creation and access times are skipped in that order, 4 or 8 bytes each as unix_time
    // says.
    for (std::uint64_t other : {CreationTime, AccessTime})
        if (flags & other)
            record.take(unix_time ? 4 : 8);
    // Only the first nanoseconds field, the modification time's, is read; a value of a second or
    // more is ignored.
    if (unix_time && (flags & UnixNanoseconds)) {
        const std::uint32_t nanoseconds = record.u32();
        if (nanoseconds < 1000000000)
            modified.nanoseconds = nanoseconds;
    }
    // The time is set only when the whole record parsed.
    if (record.ok())
        info.time = modified;
}

// The Unix owner record: names, then the numeric ids the flags announce.
void read_owner(Fields& record, MemberInfo& info) {
    const std::uint64_t flags = record.number();
    for (std::uint64_t name : {OwnerName, GroupName})
        if (flags & name)
            record.take(record.number());
    const std::uint64_t owner = (flags & OwnerId) ? record.number() : 0;
    const std::uint64_t group = (flags & GroupId) ? record.number() : 0;
    // The ids are stored only when the record parsed fully, truncated to 32 bits.
    if (!record.ok())
        return;
    if (flags & OwnerId)
        info.owner = std::uint32_t(owner);
    if (flags & GroupId)
        info.group = std::uint32_t(group);
}

// Each record is a size number and then that many bytes, starting with its type. A zero size or an
// overrun stops the walk. Records of other types are skipped whole, since bytes(size) already
// moved past them.
void read_extra_area(const unsigned char* area, std::size_t length, MemberInfo& info) {
    Fields records(area, length);
    while (records.left() > 0) {
        const std::uint64_t size = records.number();
        const unsigned char* data = records.bytes(size);
        if (!records.ok() || size == 0)
            return;
        Fields record(data, std::size_t(size));
        const std::uint64_t type = record.number();
        if (type == TimeRecord)
            read_times(record, info);
        else if (type == OwnerRecord)
            read_owner(record, info);
    }
}

std::int64_t as_size(std::uint64_t value) {
    // Values above INT64_MAX become -1.
    return value > std::uint64_t(INT64_MAX) ? -1 : std::int64_t(value);
}

Outcome read_file_header(ArchiveReading& r, const Header& header) {
    // read_header ensured extra_size fits after fields_at, so the file fields lie between
    // fields_at and extra_at.
    const std::size_t extra_at = header.bytes.size() - std::size_t(header.extra_size);
    Fields fields(header.bytes.data() + header.fields_at, extra_at - header.fields_at);
    const std::uint64_t file_flags = fields.number();
    const std::uint64_t unpacked = fields.number();
    const std::uint64_t attributes = fields.number();
    const std::uint32_t unix_time = (file_flags & UnixTimeField) ? fields.u32() : 0;
    if (file_flags & CrcField)
        fields.u32();
    fields.number();  // the compression method
    const std::uint64_t host = fields.number();
    const std::uint64_t name_length = fields.number();
    const unsigned char* name = fields.bytes(name_length);
    if (!fields.ok())
        return Outcome::Damaged;
    MemberInfo info;
    info.directory = file_flags & DirectoryFile;
    // Directories get 0, an unknown size -1.
    info.size = info.directory ? 0 : (file_flags & SizeUnknown) ? -1 : as_size(unpacked);
    info.packed = as_size(header.data_size);
    if (file_flags & UnixTimeField)
        info.time = TimeStamp(unix_time, 0);
    // From a Unix host the attributes are taken as the mode; otherwise they are masked into
    // attributes.
    if (host == UnixHost)
        info.mode = std::uint32_t(attributes);
    else
        info.attributes = std::uint16_t(attributes & 0x27);
    // A time record here replaces the one from the Unix time field, adding nanoseconds.
    read_extra_area(header.bytes.data() + extra_at, std::size_t(header.extra_size), info);
    // RAR 5 names are read as UTF-8.
    r.add(DecodeUtf8Name(name, std::size_t(name_length)), info);
    return Outcome::Read;
}

}  // namespace

// Reads headers until the end header, the end of input, or a next offset of -1. Main, service and
// other headers are stepped over by next. Encrypted headers fail the reading, since the file
// headers behind them cannot be parsed. Bad fails, Damaged reports and keeps what was listed, and
// a broken-off reading returns -1.
int read_rar5_headers(ArchiveReading& r, std::int64_t start) {
    for (std::int64_t at = start; at >= 0;) {
        Header header;
        Outcome outcome = read_header(r, at, header);
        if (outcome == Outcome::Read && header.type == EncryptionHeader)
            return r.fail(RarEncryptedHeaders);
        if (outcome == Outcome::Read && header.type == FileHeader)
            outcome = read_file_header(r, header);
        switch (outcome) {
        case Outcome::End:
            return 0;
        case Outcome::Bad:
            return r.fail(RarHeaderError);
        case Outcome::Damaged:
            r.report(RarHeaderError);
            return 0;
        case Outcome::Read:
            break;
        }
        if (header.type == EndHeader)
            return 0;
        if (r.broken_off())
            return -1;
        at = header.next;
    }
    return 0;
}
