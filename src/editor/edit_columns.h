// Display columns of editor lines: a tab moves to the next multiple of
// `TabWidth`, every other character takes one column.
#pragma once

#include <cstdint>
#include <string_view>

// The column after character c standing at col.
int NextColumn(wchar_t c, int col);
// The column after the first n characters of text.
int calc_col(std::wstring_view text, std::int64_t n);
// The character at column col + left (or the text's end); when that column
// falls inside a tab, the tab's position, with col moved back to the tab's
// start column (relative to left).
std::int64_t calc_pos(std::wstring_view text, int& col, int left);
