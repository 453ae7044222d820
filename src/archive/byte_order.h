// Little- and big-endian numbers in archive headers.
#pragma once

#include <cstdint>

// The low byte comes first: bytes 34 12 give 0x1234.
inline std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(le16(p)) | std::uint32_t(le16(p + 2)) << 16;
}
// Built from two le32 halves, the low half at p.
inline std::uint64_t le64(const unsigned char* p) {
    return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
}
