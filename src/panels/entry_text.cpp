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

struct Digits {
    char text[24];
};

Digits digits_of(std::uint64_t value) {
    Digits d;
    std::snprintf(d.text, sizeof d.text, "%llu", static_cast<unsigned long long>(value));
    return d;
}

Westring decimal(std::uint64_t value) { return Westring(digits_of(value).text); }

// The units a shortened byte count steps through, each 1024 of the one
// before.
constexpr wchar_t Units[] = {L'K', L'M', L'G', L'T', L'P', L'E'};
constexpr int UnitCount = sizeof Units / sizeof Units[0];

// The years a two-digit year stands for without lying about its century
// or needing a sign.
constexpr long long FirstShownYear = 0;
constexpr long long LastShownYear = 9999;

// The date's shape with "??" for each part, for a date the column cannot
// show.
Westring unknown_date() {
    char text[64];
    std::snprintf(text, sizeof text, date_str.c_str(), 0, 0, 0);
    for (char* c = text; *c; ++c)
        if (*c == '0')
            *c = '?';
    return Westring(text);
}

bool local_time(std::int64_t seconds, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace

namespace qv {

Westring size_text(std::uint64_t size, int width, bool thousand_separators) {
    if (thousand_separators)
        return itoa_comma(size, width);
    if (size < digits_limit(width))
        return decimal(size);
    // The suffix takes one column; a size too large even in megabytes goes
    // on to larger units instead of overflowing the column.
    const std::uint64_t limit = digits_limit(width - 1);
    std::uint64_t value = size / 1024;
    int unit = 0;
    while (value >= limit && unit + 1 < UnitCount) {
        value /= 1024;
        ++unit;
    }
    return decimal(value) + Units[unit];
}

Westring selection_text(std::uint64_t bytes, int files, int width) {
    char words[64];
    std::snprintf(words, sizeof words, " bytes in %d selected file%s", files, files > 1 ? "s" : "");
    const Westring tail(words);
    Westring number = addCommas(digits_of(bytes).text);
    std::uint64_t value = bytes;
    for (int unit = 0; unit < UnitCount && number.strlen() + tail.strlen() > width; ++unit) {
        value /= 1024;
        number = addCommas(digits_of(value).text) + Units[unit];
    }
    return number + tail;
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
        return unknown_date();
    const long long full_year = static_cast<long long>(tm.tm_year) + 1900;
    if (full_year < FirstShownYear || full_year > LastShownYear)
        return unknown_date();
    const int year = static_cast<int>(full_year % 100);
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

}  // namespace qv
