// The encodings of text files: their numbers (kept in the per-file memory),
// character sizes, byte order marks and names.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/westring.h"

enum EFileFormat : std::int32_t {
    Utf32Le = 0,
    Utf32Be = 1,
    Utf16Le = 2,
    Utf16Be = 3,
    Utf8 = 4,
    CodePage = 5,
    Undetermined = 6,
};

// Bytes per character (per unit for UTF-8 and UTF-16).
int FormatCharSize(EFileFormat format);
// Big-endian formats.
bool FormatSwapsBytes(EFileFormat format);
// The byte order mark of the Unicode formats, empty for the others.
std::string_view ByteOrderMark(EFileFormat format);

// "UTF-32", "UTF-16", "UTF-8", or "CP" and the code page number.
Estring GetFormatDesc(EFileFormat format, int codePage);
