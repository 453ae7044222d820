/*
 * Converts Windows file times and orders archive items so that a directory's items come together,
 * directly followed by its subdirectories.
 */
#include "archive/archive_entry.h"

#include "core/nls.h"

namespace {

// "/" ranks below every other character, the end below "/".
unsigned rank(wchar_t c) { return c == L'/' ? 1u : c == 0 ? 0u : unsigned(c) + 1u; }

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t FileTimeToUnix = 11644473600;
constexpr std::uint64_t FileTimeUnitsPerSecond = 10000000;

}  // namespace

// Whole seconds are moved from the 1601 epoch to Unix time, and the leftover 100 ns units become
// nanoseconds: 116444736000000005 gives 0 seconds and 500 ns.
TimeStamp FromWindowsFileTime(std::uint64_t file_time) {
    return TimeStamp(std::int64_t(file_time / FileTimeUnitsPerSecond) - FileTimeToUnix,
                     std::uint32_t(file_time % FileTimeUnitsPerSecond) * 100);
}

int compare_archive_directories(const wchar_t* a, const wchar_t* b) {
    // Under rank, "a" < "a/b" < "a-b": the end ranks 0, '/' ranks 1 and '-' ranks higher, so a
    // directory's subdirectories follow it directly.
    for (;; ++a, ++b) {
        const unsigned ra = rank(*a), rb = rank(*b);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        if (ra == 0)
            return 0;
    }
}

bool CompArchEntry(const ArchiveEntry* a, const ArchiveEntry* b) {
    // Items sharing one directory string skip the character comparison and go straight to their
    // names.
    if (a->directory != b->directory) {
        if (const int order = compare_archive_directories(a->directory, b->directory))
            return order < 0;
    }
    return fncompare(a->name, b->name) < 0;
}
