// The same text in each encoding a text file may have, with the byte
// order mark that makes its format certain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/westring.h"

struct Encoding {
    const char* name;
    std::string mark;
    int unit;  // bytes a character of the test texts takes
    bool bigEndian;
    int codePage;  // 8-bit: the code page; 0 for the Unicode forms
};

inline const std::vector<Encoding>& Encodings() {
    static const std::vector<Encoding> all = {
        {"utf8", "", 0, false, 0},           {"utf16le", "\xFF\xFE", 2, false, 0},
        {"utf16be", "\xFE\xFF", 2, true, 0}, {"utf32le", std::string("\xFF\xFE\0\0", 4), 4, false, 0},
        {"cp1252", "", 1, false, 1252},
    };
    return all;
}

// text (no character above U+FFFF) in the encoding, without the mark.
inline std::string Encode(const Encoding& enc, std::u32string_view text) {
    std::u32string u(text);
    Westring w;
    for (char32_t c : u)
        w += wchar_t(c);
    if (enc.codePage != 0)
        return w.ToCodePage(enc.codePage).c_str();
    if (enc.unit == 0)
        return w.ToUTF8().c_str();
    std::string out;
    for (char32_t c : u)
        for (int k = 0; k < enc.unit; ++k) {
            const int shift = enc.bigEndian ? 8 * (enc.unit - 1 - k) : 8 * k;
            out += char((c >> shift) & 0xFF);
        }
    return out;
}

// A whole file: the mark, then the text.
inline std::string EncodeFile(const Encoding& enc, std::u32string_view text) {
    return enc.mark + Encode(enc, text);
}
