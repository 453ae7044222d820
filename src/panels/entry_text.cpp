#include "panels/entry_text.h"

#include <cstdio>
#include <ctime>

#include "core/numfmt.h"

namespace {

constexpr wchar_t TriangleRight = 16;
constexpr wchar_t TriangleLeft = 17;

// The smallest value that no longer fits in n digits.
std::uint64_t digits_limit(int n) {
    std::uint64_t limit = 1;
    for (int i = 0; i < n && i < 19; ++i)
        limit *= 10;
    return n >= 20 ? UINT64_MAX : limit;
}

Westring decimal(std::uint64_t value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
    return Westring(digits);
}

bool local_time(std::int64_t seconds, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace

Westring size_text(std::uint64_t size, int width, bool thousand_separators) {
    if (thousand_separators)
        return itoa_comma(size, width);
    if (size < digits_limit(width))
        return decimal(size);
    // The suffix takes one column; a size too large even in megabytes goes
    // on to larger units instead of overflowing the column.
    static const wchar_t suffixes[] = {L'K', L'M', L'G', L'T', L'P', L'E'};
    const std::uint64_t limit = digits_limit(width - 1);
    std::uint64_t value = size / 1024;
    unsigned unit = 0;
    while (value >= limit && unit + 1 < sizeof suffixes / sizeof suffixes[0]) {
        value /= 1024;
        ++unit;
    }
    return decimal(value) + suffixes[unit];
}

Westring directory_marker(const wchar_t* word, int width) {
    const int length = Westring(word).strlen();
    if (width < length + 2)
        return word;  // no room for the triangles: the word alone
    // Inside a roomy column the words are padded to the same width.
    const wchar_t* padding = L"";
    if (width >= 10)
        padding = length < 6 ? L"  " : L" ";
    Westring text;
    text += TriangleRight;
    text += padding;
    text += word;
    text += padding;
    text += TriangleLeft;
    return text;
}

Westring date_text(std::int64_t seconds) {
    std::tm tm{};
    if (!local_time(seconds, tm))
        return Westring();
    const int year = tm.tm_year % 100;
    const int month = tm.tm_mon + 1;
    int a = month, b = tm.tm_mday, c = year;
    if (date_fmt == 1) {
        a = tm.tm_mday;
        b = month;
    } else if (date_fmt == 2) {
        a = year;
        b = month;
        c = tm.tm_mday;
    }
    char text[64];
    std::snprintf(text, sizeof text, date_str.c_str(), a, b, c);
    return Westring(text);
}

Westring time_text(std::int64_t seconds, int time_mode) {
    std::tm tm{};
    if (!local_time(seconds, tm))
        return Westring();
    char text[16];
    if (time_mode == 24) {
        std::snprintf(text, sizeof text, "%3d:%02d", tm.tm_hour, tm.tm_min);
    } else {
        const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
        std::snprintf(text, sizeof text, "%2d:%02d%c", hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
    }
    return Westring(text);
}
