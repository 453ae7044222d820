// One stored item of an archive, and the order the listing keeps them in.
#pragma once

#include <cstdint>

#include "core/timestamp.h"

// A time the format does not give, or one that cannot be represented.
constexpr std::int64_t NoArchiveTime = INT64_MIN;

// A TimeStamp in 12 bytes instead of 16: it lies in every item of a
// listing, where TimeStamp's padding would round the item up by 8 bytes.
#pragma pack(push, 4)
struct ArchiveTime {
    ArchiveTime() = default;
    ArchiveTime(const TimeStamp& t) : seconds(t.seconds), nanoseconds(t.nanoseconds) {}  // NOLINT: converts
    operator TimeStamp() const { return TimeStamp(seconds, nanoseconds); }               // NOLINT: converts

    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};
#pragma pack(pop)
static_assert(sizeof(ArchiveTime) == 12);

struct ArchiveEntry {
    const wchar_t* directory;  // "/"-separated, no leading or trailing "/"; "" = root
    const wchar_t* name;       // "" for an item that stands for a directory only
    std::int64_t size;         // -1 when the format does not tell
    std::int64_t packed;       // -1 when the format does not tell
    ArchiveTime time;          // seconds NoArchiveTime when none
    std::uint32_t owner;
    std::uint32_t group;
    std::uint32_t mode;  // Unix type and permission bits, 0 when the format gives none
    std::uint16_t attributes;
    bool dot_slash;    // the stored path began with "./" or was "."
    bool leaves_tree;  // the stored path held "..": never to be extracted
    bool absolute;     // the stored path began with "/" or a drive: never extracted either
};

// A Windows FILETIME: 100 ns units since 1601.
TimeStamp FromWindowsFileTime(std::uint64_t file_time);

// Directories character by character with "/" below every other
// character, so that each directory's items come together and are
// followed by its subdirectories; then names (fncompare).
bool CompArchEntry(const ArchiveEntry* a, const ArchiveEntry* b);
// The directory order alone: <0, 0, >0.
int compare_archive_directories(const wchar_t* a, const wchar_t* b);
