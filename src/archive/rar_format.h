// What the readers of the two RAR header formats share.
#pragma once

#include <cstdint>

#include "archive/archive_reader.h"

constexpr const wchar_t* RarHeaderError = L"Error in RAR header";
constexpr const wchar_t* RarEncryptedHeaders = L"RAR headers encrypted, cannot read file list";

// The blocks of RAR 1.5 to 4.x after the 7-byte marker ending at start.
int read_rar4_blocks(ArchiveReading& reading, std::int64_t start);
// The headers of RAR 5 after the 8-byte signature ending at start.
int read_rar5_headers(ArchiveReading& reading, std::int64_t start);

// offset + a + b, or -1 when that lies beyond what a file offset holds.
inline std::int64_t offset_after(std::int64_t offset, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t room = std::uint64_t(INT64_MAX - offset);
    if (a > room || b > room - a)
        return -1;
    return offset + std::int64_t(a + b);
}
