// Numbers, dates and paths for display: thousands separators and the
// locale's country settings, and shortening of long paths.
#pragma once

#include <cstdint>
#include <optional>

#include "core/westring.h"

// Country settings, filled by country_info.
extern wchar_t thousand_separator;
// Order of the date parts: 0 month-day-year, 1 day-month-year, 2 other.
extern int date_fmt;
namespace qv {
extern wchar_t date_separator;
}  // namespace qv
// printf format of a date, "%02d" three times joined by the separator
// (UTF-8).
extern Estring date_str;

namespace qv {
struct CountryInfo {
    wchar_t thousand_separator;
    int date_fmt;
    wchar_t date_separator;
};

// The settings of the named locale ("" for the one the environment
// chooses), or nothing when the system does not have that locale.
std::optional<CountryInfo> read_country_info(const char* locale_name);

// The first whole character of text in the locale's character set, or 0
// for an empty or undecodable text.
wchar_t first_locale_character(const char* text, const char* locale_name);

// Date order and separator from a strftime date format ("%d.%m.%Y").
CountryInfo date_order_of(const char* date_format);
}  // namespace qv

// Takes the country settings from the environment's locale, sets the 8-bit
// code page to code_page (the `CodePage` setting; 850 when that is 0) and
// fills the character tables.  The console's own code page is the
// application's to set.
void country_info(int code_page);

// digits with thousand_separator before every group of three from the right.
Westring addCommas(const char* digits);

// value in at most width columns, a quarter of them reserved for
// separators; too large values are shown in units of 1024 with a suffix
// ("120,563K").  The 32-bit form goes up to "M", the 64-bit one up to "E".
Westring itoa_comma(std::uint32_t value, int width);
Westring itoa_comma(std::uint64_t value, int width);

namespace qv {
// The character that marks a path cut at its end (a right-pointing
// triangle on screen).
constexpr wchar_t CutMark = 16;
}  // namespace qv

// path shortened to n characters for display: an absolute path keeps its
// first directory, then "...", then its end; anything else is cut and ends
// in CutMark.
Westring collapse_path(const Westring& path, int n);
