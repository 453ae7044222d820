// The texts of the size, date and time columns.
#pragma once

#include <cstdint>

#include "core/westring.h"

namespace qv {
// A size that fits in width columns as digits; else in units of 1024 with
// a suffix ("97656K", "19073M", and on up to "E" for sizes no 32-bit
// counter could hold).  With thousand_separators the digits are grouped
// (itoa_comma).
Westring size_text(std::uint64_t size, int width, bool thousand_separators);

// The status line over tagged entries: "1,234 bytes in 2 selected files".
// The byte count is shortened to units of 1024 ("1,048,576K", "1,024M",
// ... as the size column shortens) until the text fits in width.
Westring selection_text(std::uint64_t bytes, int files, int width);

// A directory's word ("SUBDIR", "UP-DIR", "LINK") between the two
// triangles, with a blank inside each when the column is at least 10 wide
// (two for "LINK", so every word fills the same width); in a column too
// narrow for the triangles, the word alone.
Westring directory_marker(const wchar_t* word, int width);

// The date and time columns in local time: the date in the locale's order
// with a two-digit year ("??" for each part of a date before year 0 or
// after 9999, which two digits cannot stand for); the time as "12:05a"
// with a 12-hour clock or " 13:00" with a 24-hour one.
Westring date_text(std::int64_t seconds);
Westring time_text(std::int64_t seconds, int time_mode);
}  // namespace qv
