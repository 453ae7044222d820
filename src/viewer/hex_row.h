// One row of the hex dump: the offset, sixteen bytes in hex in four groups
// of four, and the same bytes as characters.
#pragma once

#include <cstdint>

#include "core/westring.h"

// Bytes shown on one row of the dump.
constexpr int HexRowBytes = 16;
// The character part starts at this column at the latest (offsets of more
// than eight hex digits push it further right).
constexpr int HexTextColumn = 64;

// A byte of the dump that could not be read; its cells show "??" and ".".
constexpr int HexUnreadable = -1;

// The row for `count` (0-16) bytes at `offset`: "%08LX ", then "%02X " for
// each byte with "\u2502 " after the 4th, 8th and 12th, blanks up to
// HexTextColumn, then each byte as a character (a zero byte as ".", other
// bytes through `translate`, the code page's characters of the bytes
// 0-255).  `bytes` holds the byte values or HexUnreadable.
Westring HexRowText(std::int64_t offset, const int* bytes, int count, const Westring& translate);

// The column at which the character part of the row for offset starts.
int HexTextStart(std::int64_t offset);

// The characters of the bytes 0-255 in a code page (byte 0 maps to ".");
// bytes the code page rejects show as U+2302.
Westring ByteTranslation(int codepage);
