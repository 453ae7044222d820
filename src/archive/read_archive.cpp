/*
 * Finds an archive's format by trying each available reader in turn on the same input and
 * returning the type number of the first one that succeeds. It also offers a search for a
 * signature near the start of an MZ or ELF executable. read_archive clears the listing before each
 * attempt, so items a failed reader added never reach the next one. It sorts the listing only
 * after a success and stops trying further formats once the reading is broken off.
 */
#include "archive/archive_reader.h"

#include <cstring>
#include <vector>

const wchar_t* const ArchiveTypeNames[ArchiveTypeCount] = {L"ZIP", L"RAR",  L"LHARC", L"ARJ",  L"ACE",
                                                           L"HA",  L"GZIP", L"TAR",   L"7ZIP", L"BZIP2"};

namespace {

using Reader = int (*)(ArchiveReading&);

// The readers there are, each under its type; formats without a reader
// are passed over.
Reader reader_of(int type) {
    switch (ArchiveType(type)) {
    case ArchiveType::Zip:
        return read_zip;
    case ArchiveType::Gzip:
        return read_gzip;
    case ArchiveType::Tar:
        return read_tar;
    case ArchiveType::Bzip2:
        return read_bzip2;
    case ArchiveType::SevenZip:
        return read_7z;
    case ArchiveType::Lharc:
        return read_lzh;
    case ArchiveType::Arj:
        return read_arj;
    case ArchiveType::Rar:
        return read_rar;
    case ArchiveType::Ace:
        return read_ace;
    case ArchiveType::Ha:
        return read_ha;
    default:
        return nullptr;
    }
}

}  // namespace

// Accepts every match, so the first occurrence of the signature wins.
std::int64_t find_in_executable(ArchiveInput& input, const unsigned char* signature, std::size_t length,
                                std::int64_t window) {
    return find_in_executable(input, signature, length, window, [](std::int64_t) { return true; });
}

std::int64_t find_in_executable(ArchiveInput& input, const unsigned char* signature, std::size_t length,
                                std::int64_t window, const std::function<bool(std::int64_t)>& accept) {
    unsigned char start[4];
    if (!input.read(0, start, 4))
        return -1;
    const bool mz = start[0] == 'M' && start[1] == 'Z';
    const bool elf = std::memcmp(start,
                                 "\x7f"
                                 "ELF",
                                 4) == 0;
    // Only files that begin with the MZ or ELF magic are searched; anything else gives -1 at once.
    if (!mz && !elf)
        return -1;
    // Only the first window bytes are searched, or the whole input when it is shorter.
    const std::int64_t available = std::min(window, input.size());
    std::vector<unsigned char> bytes(std::size_t(std::max<std::int64_t>(available, 0)));
    if (!input.read(0, bytes.data(), bytes.size()) || bytes.size() < length)
        return -1;
    // The search starts at offset 2, past the MZ bytes, so a signature at offset 0 is never
    // returned here.
    for (std::size_t at = 2; at + length <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, signature, length) == 0 && accept(std::int64_t(at)))
            return std::int64_t(at);
    return -1;
}

int read_archive(ArchiveReading& reading) {
    for (int type = 0; type < ArchiveTypeCount; ++type) {
        Reader reader = reader_of(type);
        if (!reader)
            continue;
        reading.listing.clear();
        // A reader returning 0 is a success; any other value lets the next format be tried.
        if (reader(reading) == 0) {
            reading.listing.sort();
            return type;
        }
        // Once the reading is broken off, no further formats are tried and the listing is cleared.
        if (reading.broken_off())
            break;
    }
    reading.listing.clear();
    return -1;
}
