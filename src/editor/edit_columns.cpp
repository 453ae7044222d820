/*
 * Maps between character positions and display columns of a line, stepping one character at a time
 * with NextColumn.
 */
#include "editor/edit_columns.h"

#include <algorithm>

#include "tui/config.h"

namespace {
// At least 1, so a zero or negative setting cannot divide by zero.
int TabWidth() { return std::max(1, config.TabWidth); }
}  // namespace

int NextColumn(wchar_t c, int col) { return c == L'\t' ? (col / TabWidth() + 1) * TabWidth() : col + 1; }

int calc_col(std::wstring_view text, std::int64_t n) {
    int col = 0;
    const std::size_t end = std::size_t(std::clamp<std::int64_t>(n, 0, std::int64_t(text.size())));
    for (std::size_t i = 0; i < end; ++i)
        col = NextColumn(text[i], col);
    return col;
}

std::int64_t calc_pos(std::wstring_view text, int& col, int left) {
    const int target = col + left;
    int at = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int next = NextColumn(text[i], at);
        // E.g. tab width 8, text "\tx", col 3, left 0: the tab spans columns 0 to 8, so col
        // becomes 0 and position 0 is returned.
        if (next > target) {
            if (at < target)
                col = at - left;
            return std::int64_t(i);
        }
        at = next;
    }
    return std::int64_t(text.size());
}
