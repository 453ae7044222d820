/*
 * Decodes archive member names to wide strings from UTF-8, 8-bit code pages, UTF-16LE and 7z's
 * UTF-16, turning bytes with no character into escapes. Code-page decoding uses a 256-entry table
 * per code page, built once through iconv and cached for the life of the process in a map guarded
 * by a mutex. DecodeUnmarkedName validates the bytes as UTF-8 before choosing a decoder, and
 * DecodeSevenZipName post-processes what DecodeUtf16Name returns.
 */
#include "archive/member_names.h"

#include <iconv.h>

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "core/codepage.h"
#include "core/utf8.h"

namespace {

// Every byte maps into U+DC00-U+DCFF, for example 0xE9 to U+DCE9.
wchar_t escape(unsigned char byte) { return wchar_t(0xDC00 + byte); }

using ByteTable = std::array<wchar_t, 256>;

// The character of every byte of an 8-bit code page, converted once.
ByteTable build_table(int codepage) {
    ByteTable table;
    // Starts from ASCII as itself and every high byte as its escape; iconv overwrites only the
    // bytes it converts.
    for (int b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? wchar_t(b) : escape(static_cast<unsigned char>(b));
    iconv_t cd = iconv_open(qv::WideConverterName, qv::CodePageConverterName(codepage).c_str());
    // Without a converter the table stays ASCII plus escapes, so names still decode without loss.
    if (cd == iconv_t(-1))
        return table;
    for (int b = 0x80; b < 256; ++b) {
        char in = char(b);
        wchar_t out = 0;
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(&out);
        std::size_t inleft = 1, outleft = sizeof out;
        // Resets the conversion state before each byte, so one byte's failure or shift state
        // cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A byte is accepted only if it was consumed and it filled exactly one wchar_t; otherwise
        // it keeps its escape.
        if (iconv(cd, &inp, &inleft, &outp, &outleft) != std::size_t(-1) && inleft == 0 && outleft == 0)
            table[b] = out;
    }
    iconv_close(cd);
    return table;
}

// The returned reference stays valid because std::map does not move elements on insert. The lock
// covers both lookup and build, so a code page is built once even when several threads ask for it.
const ByteTable& table_for(int codepage) {
    static std::mutex lock;
    static std::map<int, ByteTable> tables;
    std::lock_guard<std::mutex> hold(lock);
    auto found = tables.find(codepage);
    if (found == tables.end())
        found = tables.emplace(codepage, build_table(codepage)).first;
    return found->second;
}

}  // namespace

Westring DecodeUtf8Name(const unsigned char* bytes, std::size_t n) {
    Westring name;
    name.FromUTF8(reinterpret_cast<const char*>(bytes), n);
    return name;
}

// Checks one sequence at a time and fails at the first invalid one; an empty input is valid.
bool IsUtf8(const unsigned char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
        wchar_t c;
        bool valid = true;
        i += qv::Utf8DecodeOne(bytes + i, n - i, &c, &valid);
        if (!valid)
            return false;
    }
    return true;
}

Westring DecodeCodePageName(const unsigned char* bytes, std::size_t n, int codepage) {
    const ByteTable& table = table_for(codepage);
    std::wstring name;
    name.reserve(n);
    // Stops at the first zero byte even when n is larger.
    for (std::size_t i = 0; i < n && bytes[i]; ++i)
        name += table[bytes[i]];
    return Westring(name.c_str());
}

Westring DecodeUnmarkedName(const unsigned char* bytes, std::size_t n, int codepage) {
    return IsUtf8(bytes, n) ? DecodeUtf8Name(bytes, n) : DecodeCodePageName(bytes, n, codepage);
}

Westring DecodeUtf16Name(const unsigned char* bytes, std::size_t units) {
    std::wstring name;
    name.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        // Little-endian, low byte first; bytes must hold 2 * units bytes.
        const unsigned unit = unsigned(bytes[2 * i]) | unsigned(bytes[2 * i + 1]) << 8;
        if (unit == 0)
            break;
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        // A high surrogate in the last unit has no partner and falls through to the escape path.
        if (high && i + 1 < units) {
            const unsigned next = unsigned(bytes[2 * i + 2]) | unsigned(bytes[2 * i + 3]) << 8;
            if (next >= 0xDC00 && next < 0xE000) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                name += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) {
            // The three bytes UTF-8 would give it, each an escape.
            name += escape(static_cast<unsigned char>(0xE0 | unit >> 12));
            name += escape(static_cast<unsigned char>(0x80 | (unit >> 6 & 0x3F)));
            name += escape(static_cast<unsigned char>(0x80 | (unit & 0x3F)));
            continue;
        }
        name += wchar_t(unit);
    }
    return Westring(name.c_str());
}

Westring DecodeSevenZipName(const unsigned char* bytes, std::size_t units) {
    std::wstring name = DecodeUtf16Name(bytes, units).c_str();
    // Only U+EF80-U+EFFF are changed, for example U+EFE9 to U+DCE9; U+EF00-U+EF7F pass through
    // unchanged.
    for (wchar_t& c : name)
        if (c >= 0xEF80 && c <= 0xEFFF)
            c = escape(static_cast<unsigned char>(c & 0xFF));
    return Westring(name.c_str());
}
