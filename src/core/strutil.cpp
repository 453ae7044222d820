/*
 * String helpers: integers in any radix from 2 to 36, bounded printf into an Estring, tab
 * expansion, trimming of fixed-length byte fields, field-by-field CSV parsing, and shell-style
 * quoting of names with its inverse. The templates in the anonymous namespace hold the logic once
 * for char and wchar_t, and the public overloads only pick the character type. The ParseCSVField
 * overloads move the caller's cursor past the separator, so repeated calls walk a line field by
 * field.
 */
#include "core/strutil.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int EsprintfLimit = 1023;

// Columns count from 0. A tab adds at least one space and stops at the next multiple of tabsize,
// so with tabsize 4, "ab\tc" becomes "ab  c".
template <typename S, typename C>
S expand_tabs(const S& text, int tabsize) {
    if (tabsize < 1)
        tabsize = 1;
    S result;
    int column = 0;
    for (const C* p = text.c_str(); *p; ++p) {
        if (*p != C('\t')) {
            result += *p;
            ++column;
            continue;
        }
        do {
            result += C(' ');
            ++column;
        } while (column % tabsize != 0);
    }
    return result;
}

// Characters the shell would act on inside a word.
template <typename C>
bool is_shell_special(C c) {
    switch (c) {
    case C(' '):
    case C('!'):
    case C('$'):
    case C('~'):
    case C('`'):
    case C('['):
    case C(']'):
    case C('{'):
    case C('}'):
    case C('('):
    case C(')'):
    case C('\\'):
    case C('\''):
    case C('"'):
    case C('<'):
    case C('>'):
    case C('&'):
    case C('|'):
    case C(';'):
    case C('*'):
    case C('?'):
    case C('#'):
    case C('\t'):
        return true;
    default:
        return false;
    }
}

// Control characters a backslash cannot protect (a backslash before a line
// feed continues the line instead).
template <typename C>
bool needs_single_quotes(C c) {
    return (c >= 0 && c < C(' ') && c != C('\t')) || c == C(0x7F);
}

template <typename S, typename C>
S quote_name(const S& name) {
    const C* s = name.c_str();
    bool single = false;
    for (const C* p = s; *p; ++p)
        single = single || needs_single_quotes(*p);
    S result;
    if (single) {
        result += C('\'');
        for (const C* p = s; *p; ++p) {
            if (*p == C('\'')) {
                result += C('\'');
                result += C('\\');
                result += C('\'');
            }
            result += *p;
        }
        result += C('\'');
        return result;
    }
    for (const C* p = s; *p; ++p) {
        if (is_shell_special(*p))
            result += C('\\');
        result += *p;
    }
    return result;
}

// Reverses quote_name: a quote switches single-quoted copying on or off, and a backslash passes
// the next character through. A backslash at the very end is kept.
template <typename S, typename C>
S dequote_name(const S& name) {
    S result;
    bool single = false;
    for (const C* p = name.c_str(); *p; ++p) {
        if (single) {
            if (*p == C('\''))
                single = false;
            else
                result += *p;
        } else if (*p == C('\'')) {
            single = true;
        } else if (*p == C('\\') && p[1]) {
            result += *++p;
        } else {
            result += *p;
        }
    }
    return result;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Estring IntToStr(long value) { return esprintf("%ld", value); }

Estring IntToStr(std::int64_t value, int radix) {
    // An out-of-range radix falls back to 10.
    if (radix < 2 || radix > 36)
        radix = 10;
    // The magnitude as unsigned, so that the most negative value works.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Digits are written backwards from the end; 72 bytes hold the 64 binary digits of the largest
    // magnitude plus sign and terminator. Radix 16 and -255 give "-FF".
    char digits[72];
    int at = sizeof digits;
    digits[--at] = 0;
    do {
        int d = static_cast<int>(magnitude % radix);
        digits[--at] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        magnitude /= radix;
    } while (magnitude != 0);
    if (value < 0)
        digits[--at] = '-';
    return Estring(digits + at);
}

// Output longer than 1023 bytes is cut off, and a formatting error gives an empty string.
Estring esprintf(const char* format, ...) {
    char buffer[EsprintfLimit + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        buffer[0] = 0;
    return Estring(buffer);
}

Westring ExpandTabs(const Westring& text, int tabsize) {
    return expand_tabs<Westring, wchar_t>(text, tabsize);
}

Estring ExpandTabs(const Estring& text, int tabsize) { return expand_tabs<Estring, char>(text, tabsize); }

// The field ends at its first NUL or after len bytes, whichever comes first, and trailing
// whitespace is then dropped.
Estring FromBStr(const char* bytes, int len) {
    int n = 0;
    while (n < len && bytes[n])
        ++n;
    while (n > 0 && std::isspace(static_cast<unsigned char>(bytes[n - 1])))
        --n;
    return Estring::FromChars(bytes, n);
}

// Reads up to an unquoted comma, which is consumed but not stored, and drops line feeds. A
// backslash keeps the next character; a backslash with up to three decimal digits gives the byte
// of that value modulo 256. For "a""b",c the field is a"b and p is left at c.
Estring ParseCSVField(const char*& p) {
    Estring field;
    bool quoted = false;
    bool quote_just_closed = false;
    while (*p) {
        char c = *p++;
        if (c == '"') {
            // "" inside a quoted part stands for one double quote.
            if (!quoted && quote_just_closed)
                field += '"';
            quoted = !quoted;
            quote_just_closed = !quoted;
            continue;
        }
        quote_just_closed = false;
        if (c == ',' && !quoted)
            break;
        if (c == '\n')
            continue;
        if (c != '\\' || *p == 0) {  // a backslash at the very end is itself
            field += c;
            continue;
        }
        if (!is_digit(*p)) {
            field += *p++;
            continue;
        }
        int value = 0;
        for (int digits = 0; digits < 3 && is_digit(*p); ++digits)
            value = value * 10 + (*p++ - '0');
        field += static_cast<char>(value % 256);  // a NUL byte cannot be held
    }
    return field;
}

Estring ParseCSVField(char*& p) {
    const char* cursor = p;
    Estring field = ParseCSVField(cursor);
    p += cursor - p;
    return field;
}

Estring ParseCSVField(Estring& text) {
    const char* p = text.c_str();
    Estring field = ParseCSVField(p);
    // text becomes whatever follows the separator, and is empty once the last field has been
    // taken.
    text = Estring(p);
    return field;
}

Westring QuoteName(const Westring& name) { return quote_name<Westring, wchar_t>(name); }
Estring QuoteName(const Estring& name) { return quote_name<Estring, char>(name); }
Westring DequoteName(const Westring& name) { return dequote_name<Westring, wchar_t>(name); }
Estring DequoteName(const Estring& name) { return dequote_name<Estring, char>(name); }
