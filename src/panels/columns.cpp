/*
 * Keeps one column layout per panel style in col_width, whose current widths resize_columns
 * recomputes from the base widths for a given inner width. ColInfo and column_boundaries read
 * those current widths to place page slots and boundaries, and make_line writes frame characters
 * at the boundaries, so resize_columns must run before them after the screen width changes. The
 * tree style has no layout and is drawn as one full-width column.
 */
#include "panels/columns.h"

#include <algorithm>

using qv::Column;
using qv::column_boundaries;
using qv::ColumnKind;
using qv::ColumnLayout;
using qv::MaxColumns;
using qv::panel_inner_width;
using qv::StyleBrief;
using qv::StyleBriefWide;
using qv::StyleTree;
using qv::StyleWide;

namespace {

constexpr wchar_t BoxUpHorizontal = 0x2534;    // ┴
constexpr wchar_t BoxDownHorizontal = 0x252C;  // ┬
constexpr wchar_t BoxCross = 0x253C;           // ┼

// current starts equal to base until resize_columns runs.
Column col(ColumnKind kind, short base, short maximum) { return Column{kind, base, maximum, base}; }

}  // namespace

ColumnLayout col_width[StyleTree] = {
    // Brief: three columns of names.
    {3, {col(ColumnKind::Name, 12, 256), col(ColumnKind::Name, 12, 256), col(ColumnKind::Name, 12, 256)}},
    // Full.
    {4,
     {col(ColumnKind::Name, 13, 256), col(ColumnKind::Size, 8, 10), col(ColumnKind::Date, 8, 8),
      col(ColumnKind::Time, 6, 6)}},
    // Wide: the size first, then the name.
    {2, {col(ColumnKind::Size, 8, 10), col(ColumnKind::Name, 29, 256)}},
    // Brief-Wide: two columns of names.
    {2, {col(ColumnKind::Name, 12, 256), col(ColumnKind::Name, 12, 256)}},
    // Unix detail.
    {5,
     {col(ColumnKind::Name, 12, 256), col(ColumnKind::Size, 7, 10), col(ColumnKind::Permissions, 9, 9),
      col(ColumnKind::Owner, 3, 10), col(ColumnKind::Group, 3, 10)}},
};

namespace qv {

int panel_inner_width() { return config.cols / 2 - 2; }

}  // namespace qv

void resize_columns(int available) {
    for (ColumnLayout& layout : col_width) {
        // One column per gap between columns is set aside first: on 80 columns the inner width is
        // 38, and Full leaves 38 - 3 - 35 = 0, so every column stays at its base.
        int remaining = available - (layout.count - 1);
        for (int i = 0; i < layout.count; ++i) {
            Column& c = layout.columns[i];
            c.current = c.base;
            remaining -= c.base;
        }
        while (remaining > 0) {
            const int at_pass_start = remaining;
            int added_this_pass = 0;
            for (int i = 0; i < layout.count && remaining > 0; ++i) {
                Column& c = layout.columns[i];
                // Each column's share is proportional to its width, rounded up.
                int share = (at_pass_start * c.current + available - 1) / available;
                share = std::min({share, remaining, c.maximum - c.current});
                if (share <= 0)
                    continue;
                c.current = static_cast<short>(c.current + share);
                remaining -= share;
                added_this_pass += share;
            }
            // When no column can grow, the leftover room stays unused.
            if (added_this_pass == 0)
                break;  // every column at its maximum
        }
    }
}

void resize_columns() { resize_columns(panel_inner_width()); }

namespace qv {

int page_size_for(int style) {
    const int rows = std::max(config.entry_rows, 1);
    switch (style) {
    case StyleBrief:
        return rows * 3;
    case StyleBriefWide:
        return rows * 2;
    default:
        return rows;
    }
}

}  // namespace qv

void ColInfo(int& x, int& row, int& width, int style, int slot) {
    const int rows = std::max(config.entry_rows, 1);
    // The tree and any out-of-range style get the whole inner width, with one entry per row.
    if (style == StyleTree || style < 0 || style >= StyleTree) {
        x = 0;
        row = slot;
        width = panel_inner_width();
        return;
    }
    const ColumnLayout& layout = col_width[style];
    int column = 0;
    row = slot;
    if (style == StyleBrief || style == StyleBriefWide) {
        // Brief fills its columns top to bottom: with 20 rows, slot 45 is column 2, row 5.
        column = slot / rows;
        row = slot - column * rows;
    }
    x = 0;
    for (int i = 0; i < column; ++i)
        x += layout.columns[i].current + 1;
    // Wide reports the width of the name column at index 1, although the size column comes first;
    // x stays 0 because column is 0 there.
    width = style == StyleWide ? layout.columns[1].current : layout.columns[column].current;
}

namespace qv {

int column_boundaries(int style, int positions[MaxColumns]) {
    if (style < 0 || style >= StyleTree)
        return 0;
    const ColumnLayout& layout = col_width[style];
    int n = 0;
    int x = 0;
    // A boundary is the position right after each column but the last, and the separator takes
    // that position, hence the extra increment: Full at base widths gives 13, 22 and 31.
    for (int i = 0; i + 1 < layout.count; ++i) {
        x += layout.columns[i].current;
        positions[n++] = x;
        ++x;
    }
    return n;
}

}  // namespace qv

void make_line(int style, Westring& line, wchar_t fill, wchar_t separator, wchar_t left, wchar_t right) {
    const int half = config.cols / 2;
    if (fill != 0)
        line = String(fill, half);
    const int length = line.strlen();
    // With a left frame character, position 0 is the frame, so every boundary shifts right by one.
    const int offset = left != 0 ? 1 : 0;
    int boundaries[MaxColumns];
    const int n = column_boundaries(style, boundaries);
    for (int i = 0; i < n; ++i) {
        const int at = boundaries[i] + offset;
        if (at >= length)
            break;
        line[at] = separator == BoxDownHorizontal && line[at] == BoxUpHorizontal ? BoxCross : separator;
    }
    if (left != 0 && length > 0)
        line[0] = left;
    // On an 80-column screen the right character goes at 39 with a left frame and at 38 without.
    const int last = left != 0 ? half - 1 : half - 2;
    if (right != 0 && last >= 0 && last < length)
        line[last] = right;
}
