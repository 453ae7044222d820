// Code pages are numbers; iconv knows them under these names.
#pragma once

#include <string>

namespace qv {
// 819 -> "ISO-8859-1", 878 and 20866 -> "KOI8-R", n -> "CP<n>".
std::string CodePageConverterName(int codepage);

// iconv has a converter between the code page and wide characters.
bool CodePageAvailable(int codepage);

// The name of the wide side of every conversion (one wchar_t per character).
constexpr const char* WideConverterName = "UCS-4LE";
}  // namespace qv
