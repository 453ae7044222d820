/*
 * Builds hex-dump rows: an offset of at least eight upper-case hex digits, the bytes in
 * bar-separated groups of four, then the bytes as characters through a table from ByteTranslation.
 */
#include "viewer/hex_row.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

constexpr wchar_t GroupBar = 0x2502;

Westring offset_text(std::int64_t offset) {
    char text[24];
    std::snprintf(text, sizeof text, "%08" PRIX64 " ", static_cast<std::uint64_t>(offset));
    return Westring(text);
}

}  // namespace

int HexTextStart(std::int64_t offset) {
    // The offset, 16 bytes of 3 cells and 3 group bars of 2 cells.
    const int hex_part = offset_text(offset).strlen() + HexRowBytes * 3 + 3 * 2;
    return std::max(hex_part, HexTextColumn);
}

Westring HexRowText(std::int64_t offset, const int* bytes, int count, const Westring& translate) {
    Westring row = offset_text(offset);
    for (int i = 0; i < count; ++i) {
        char cell[4];
        if (bytes[i] == HexUnreadable)
            std::snprintf(cell, sizeof cell, "?? ");
        else
            std::snprintf(cell, sizeof cell, "%02X ", bytes[i]);
        row += Westring(cell);
        if (i == 3 || i == 7 || i == 11) {
            row += GroupBar;
            row += L' ';
        }
    }
    row = row.pad(HexTextStart(offset));
    for (int i = 0; i < count; ++i) {
        const int b = bytes[i];
        // Values of 0 or less show as a dot; any other value indexes the table.
        row += b <= 0 ? L'.' : translate[b];
    }
    return row;
}

Westring ByteTranslation(int codepage) {
    char bytes[256];
    for (int b = 1; b < 256; ++b)
        bytes[b - 1] = static_cast<char>(b);
    bytes[255] = 0;
    Westring all;
    all.FromCodePage(bytes, codepage);
    Westring table(L".");
    // The converted text is used only when all 255 bytes each became one character, which keeps
    // translate[b] lined up with byte b behind the leading dot.
    if (all.strlen() == 255)
        return table + all;
    // A code page without a converter: the bytes as Latin-1.
    for (int b = 1; b < 256; ++b)
        table += static_cast<wchar_t>(b);
    return table;
}
