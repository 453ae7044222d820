/*
 * Reads a locale's thousands separator and date format through a private locale_t, stores them in
 * the display globals, and formats numbers and paths for narrow columns. country_info is the entry
 * point. It tries the environment's locale and falls back to "C", then sets the code page and runs
 * nls_init. itoa_comma decides when a value is too wide and rescales it by 1024 with a suffix, and
 * addCommas inserts the separators.
 */
#include "core/numfmt.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/nls.h"
#include "core/strutil.h"
#include "core/utf8.h"

wchar_t thousand_separator = L',';
int date_fmt = 0;
namespace qv {
wchar_t date_separator = L'/';
}  // namespace qv
Estring date_str = "%02d/%02d/%02d";

namespace {

// A locale object that frees itself.
class LocaleHandle {
public:
    // The mask covers decoding, numeric and time categories. A null loc_ means the system lacks
    // the locale, and callers check get().
    explicit LocaleHandle(const char* name)
        : loc_(newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK | LC_TIME_MASK, name, locale_t(0))) {}
    ~LocaleHandle() {
        if (loc_)
            freelocale(loc_);
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    locale_t get() const { return loc_; }

private:
    locale_t loc_;
};

wchar_t first_character(const char* text, locale_t loc) {
    if (!*text)
        return 0;
    // mbrtowc decodes in the calling thread's locale; switch for this call.
    const locale_t previous = uselocale(loc);
    std::mbstate_t state{};
    wchar_t c = 0;
    const std::size_t used = std::mbrtowc(&c, text, std::strlen(text), &state);
    uselocale(previous);
    // An invalid (-1) or incomplete (-2) sequence yields 0, the same as an empty text.
    return used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) ? 0 : c;
}

// The short forms %D and %F stand for whole dates.
std::string expand_date_shorthands(const char* format) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        // ++p skips the letter, so "%D" becomes "%m/%d/%y" with no stray 'D'.
        if (p[0] == '%' && p[1] == 'D') {
            out += "%m/%d/%y";
            ++p;
        } else if (p[0] == '%' && p[1] == 'F') {
            out += "%Y-%m-%d";
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

bool is_ascii_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The character starting at s: a whole UTF-8 sequence (formats with
// separators such as U+5E74 exist), else the byte itself.
wchar_t separator_at(const unsigned char* s, std::size_t n) {
    wchar_t c = 0;
    bool valid = false;
    qv::Utf8DecodeOne(s, n, &c, &valid);
    return valid ? c : static_cast<wchar_t>(*s);
}

Estring make_date_str(wchar_t separator) {
    const wchar_t sep[2] = {separator, 0};
    const Estring s = Westring(sep).ToUTF8();
    return Estring("%02d") + s + "%02d" + s + "%02d";
}

}  // namespace

namespace qv {

CountryInfo date_order_of(const char* date_format) {
    const std::string format = expand_date_shorthands(date_format);
    std::string letters;
    wchar_t separator = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(format.data());
    // Every letter is kept in lower case, and the separator is the first other byte that is
    // neither "%" nor a digit. Example: "%d.%m.%Y" gives "dmy" and ".", so date_fmt is 1. "%F"
    // expands to "%Y-%m-%d" and gives "ymd" and "-", so date_fmt is 2.
    for (std::size_t i = 0; i < format.size(); ++i) {
        const unsigned char c = bytes[i];
        if (is_ascii_letter(c))
            letters += static_cast<char>(c | 0x20);
        else if (!separator && c != '%' && !(c >= '0' && c <= '9'))
            separator = separator_at(bytes + i, format.size() - i);
    }
    CountryInfo info{};
    info.date_fmt = letters == "mdy" ? 0 : letters == "dmy" ? 1 : 2;
    info.date_separator = separator ? separator : L'/';
    return info;
}

wchar_t first_locale_character(const char* text, const char* locale_name) {
    const LocaleHandle loc(locale_name);
    return loc.get() ? first_character(text, loc.get()) : 0;
}

std::optional<CountryInfo> read_country_info(const char* locale_name) {
    const LocaleHandle loc(locale_name);
    if (!loc.get())
        return std::nullopt;
    CountryInfo info = date_order_of(nl_langinfo_l(D_FMT, loc.get()));
    // Some locales group with a multi-byte character (U+202F): take it
    // whole, never its first byte.
    info.thousand_separator = first_character(nl_langinfo_l(THOUSEP, loc.get()), loc.get());
    if (info.thousand_separator == 0)
        info.thousand_separator = L',';
    return info;
}

}  // namespace qv

void country_info(int code_page) {
    std::optional<qv::CountryInfo> info = qv::read_country_info("");
    if (!info)
        info = qv::read_country_info("C");
    if (info) {
        thousand_separator = info->thousand_separator;
        date_fmt = info->date_fmt;
        qv::date_separator = info->date_separator;
        date_str = make_date_str(qv::date_separator);
    }
    // The code page is set before nls_init, which must run after it.
    Estring::codepage = code_page ? code_page : 850;
    nls_init();
}

Westring addCommas(const char* digits) {
    const int len = static_cast<int>(std::strlen(digits));
    Westring out;
    for (int i = 0; i < len; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right.
        // "1234567" (len 7) gets one before index 1 and one before index 4, giving "1,234,567".
        if (i > 0 && (len - i) % 3 == 0)
            out += thousand_separator;
        out += digits[i];
    }
    return out;
}

namespace {

// 10^k for k up to 9, the largest 32-bit value above.
std::uint32_t limit32(int k) {
    if (k < 0)
        k = 0;
    if (k >= 10)
        return 0xFFFFFFFFu;
    std::uint32_t v = 1;
    while (k-- > 0)
        v *= 10;
    return v;
}

std::uint64_t power10(int k) {
    std::uint64_t v = 1;
    while (k-- > 0)
        v *= 10;
    return v;
}

Westring with_suffix(unsigned long long value, const wchar_t* suffix) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", value);
    return addCommas(digits) + suffix;
}

}  // namespace

Westring itoa_comma(std::uint32_t value, int width) {
    // A quarter of the width is kept for separators. Example: width 10 gives n = 8. The value
    // 123,456,789 exceeds 10^8, and 123,456,789 / 1024 = 120,563 is below 10^7, so the result is
    // "120,563K".
    int n = width - width / 4;
    if (n > 11)
        n = 11;
    if (value > limit32(n)) {
        if (value / 1024 > limit32(n - 1))
            return with_suffix(value / 1048576, L"M");
        return with_suffix(value / 1024, L"K");
    }
    return with_suffix(value, L"");
}

Westring itoa_comma(std::uint64_t value, int width) {
    int n = width - width / 4;
    if (n > 18)
        n = 18;
    if (n < 0)
        n = 0;
    // Up to exabytes, so that even 2^64 - 1 bytes fit a column.
    static const wchar_t* const suffixes[] = {L"", L"K", L"M", L"G", L"T", L"P", L"E"};
    constexpr int LastSuffix = sizeof suffixes / sizeof suffixes[0] - 1;
    int suffix = 0;
    if (value >= power10(n)) {
        value /= 1024;
        suffix = 1;
        // Without a spare separator column the suffix takes a digit's place.
        const std::uint64_t limit = width % 4 ? power10(n > 0 ? n - 1 : 0) : power10(n);
        while (value >= limit && suffix < LastSuffix) {
            value /= 1024;
            ++suffix;
        }
    }
    return with_suffix(value, suffixes[suffix]);
}

Westring collapse_path(const Westring& path, int n) {
    const int len = path.strlen();
    if (len <= n)
        return path;
    if (n <= 0)
        return Westring();
    if (path[0] == L'/') {
        const int second = Westring(path.c_str() + 1).chr(L'/');
        // second is the offset of the next "/" within the text after the leading one. k covers the
        // leading "/", the first directory and its trailing "/". For "/home/user/x.c", second is 4
        // and k is 6.
        const int k = second < 0 ? -1 : second + 2;  // up to and including that "/"
        // "..." takes three characters and at least one character of the end must remain.
        // Otherwise the path is simply cut and its last kept character replaced by CutMark.
        if (k > 0 && k + 3 < n)
            return path.left(k) + L"..." + path.right(n - k - 3);
    }
    Westring cut = path.left(n);
    cut[n - 1] = qv::CutMark;
    return cut;
}
