// What every format reader works with, and the readers themselves.
//
// A reader starts at offset 0 and returns 0 when it has listed the file,
// or -1 when the file is not of its kind or is broken (so that the next
// reader is tried).  It adds items to the listing and reports damage with
// the messages the user sees.
#pragma once

#include <cstdint>
#include <functional>

#include "archive/archive_input.h"
#include "archive/archive_listing.h"
#include "core/westring.h"

class ArchiveReading {
public:
    ArchiveReading(ArchiveInput& in, ArchiveListing& into, const Westring& path)
        : input(in), listing(into), archive_path(path) {}

    ArchiveInput& input;
    ArchiveListing& listing;
    Westring archive_path;
    int codepage = 850;  // of 8-bit names the format does not mark
    // Shows a message about the archive.
    std::function<void(const Westring& message)> report = [](const Westring&) {};
    // The number of items read so far, after each one.
    std::function<void(int count)> progress = [](int) {};
    // Whether the user has broken the read off.
    std::function<bool()> broken_off = [] { return false; };

    // Reports message and gives the reader's failure.
    int fail(const wchar_t* message) {
        report(message);
        return -1;
    }
    void add(const Westring& stored_path, const MemberInfo& info) {
        listing.add(stored_path, info);
        progress(listing.count());
    }
    // The n bytes at offset, false when they are not all there.
    bool read(std::int64_t offset, void* buffer, std::size_t n) { return input.read(offset, buffer, n); }
};

// Where an archive begins inside a self-extracting program: "MZ" (and
// "\x7fELF") start a search of the first window bytes for the signature.
// -1 when the file is no such program or the signature is not there.
std::int64_t find_in_executable(ArchiveInput& input, const unsigned char* signature, std::size_t length,
                                std::int64_t window);
// The same, passing over each match that accept (given its offset) finds
// false.
std::int64_t find_in_executable(ArchiveInput& input, const unsigned char* signature, std::size_t length,
                                std::int64_t window, const std::function<bool(std::int64_t)>& accept);

int read_zip(ArchiveReading& reading);
int read_tar(ArchiveReading& reading);
int read_gzip(ArchiveReading& reading);
int read_bzip2(ArchiveReading& reading);
int read_7z(ArchiveReading& reading);
int read_lzh(ArchiveReading& reading);
int read_arj(ArchiveReading& reading);
int read_rar(ArchiveReading& reading);
int read_ace(ArchiveReading& reading);
int read_ha(ArchiveReading& reading);

// The archive types in the order they are tried.
enum class ArchiveType { Zip, Rar, Lharc, Arj, Ace, Ha, Gzip, Tar, SevenZip, Bzip2 };
constexpr int ArchiveTypeCount = 10;
extern const wchar_t* const ArchiveTypeNames[ArchiveTypeCount];

// Tries every reader in turn; the type of the first that succeeds, or -1.
// The listing holds that reader's items, sorted.
int read_archive(ArchiveReading& reading);
