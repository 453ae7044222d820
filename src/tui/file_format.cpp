/*
 * Maps each EFileFormat to its unit size, byte order, byte order mark and display name. CodePage
 * and Undetermined take the defaults: one byte, no mark, and a "CP" name.
 */
#include "tui/file_format.h"

#include <string>

int FormatCharSize(EFileFormat format) {
    switch (format) {
    case Utf32Le:
    case Utf32Be:
        return 4;
    case Utf16Le:
    case Utf16Be:
        return 2;
    default:
        return 1;
    }
}

bool FormatSwapsBytes(EFileFormat format) { return format == Utf32Be || format == Utf16Be; }

std::string_view ByteOrderMark(EFileFormat format) {
    switch (format) {
    case Utf32Le:
        // The length 4 is explicit because the literal holds 0 bytes, and a view built from the
        // bare pointer would stop at the first one.
        return std::string_view("\xFF\xFE\0\0", 4);
    case Utf32Be:
        return std::string_view("\0\0\xFE\xFF", 4);
    case Utf16Le:
        return "\xFF\xFE";
    case Utf16Be:
        return "\xFE\xFF";
    case Utf8:
        return "\xEF\xBB\xBF";
    default:
        return {};
    }
}

Estring GetFormatDesc(EFileFormat format, int codePage) {
    switch (format) {
    case Utf32Le:
    case Utf32Be:
        return "UTF-32";
    case Utf16Le:
    case Utf16Be:
        return "UTF-16";
    case Utf8:
        return "UTF-8";
    default:
        // E.g. code page 850 gives "CP850".
        return ("CP" + std::to_string(codePage)).c_str();
    }
}
