// Column layouts of the panel styles: which columns a style shows, how wide
// each is on the current screen, where a page slot is drawn, and the frame
// lines with their joins at the column boundaries.
#pragma once

#include "core/westring.h"
#include "tui/config.h"

namespace qv {
enum class ColumnKind { Name, Size, Date, Time, Permissions, Owner, Group };

struct Column {
    ColumnKind kind;
    short base;     // width on an 80-column screen
    short maximum;  // never wider than this
    short current;  // width on the current screen (resize_columns)
};

constexpr int MaxColumns = 5;

// The columns of one style, left to right.
struct ColumnLayout {
    int count;
    Column columns[MaxColumns];
};
}  // namespace qv

// The layouts of the styles Brief .. Unix detail (the tree has one column
// of the whole inner width).
extern qv::ColumnLayout col_width[qv::StyleTree];

namespace qv {
// Inner width of a panel: half the screen minus the two frame columns.
int panel_inner_width();
}  // namespace qv

// Recomputes every current width for an inner width of `available`
// columns: the room beyond the base widths is shared out in proportion to
// the widths, no column growing past its maximum.
void resize_columns(int available);
// The same for the configured screen width.
void resize_columns();

// Where page slot `slot` of a panel in `style` is drawn: window column x,
// entry row, and the width of its name field.  Brief and Brief-Wide fill
// their columns top to bottom; the other styles have one entry per row.
void ColInfo(int& x, int& row, int& width, int style, int slot);

namespace qv {
// Number of entries one page shows: the entry rows times the columns of
// entries side by side.
int page_size_for(int style);
}  // namespace qv

// Builds a frame or separator line of a panel window.  With fill set the
// line becomes fill repeated over half the screen width; at every column
// boundary of the style the separator is written (a ┬ over a ┴ becomes ┼).
// With `left` set, positions count from the frame column and `left` goes
// at position 0; `right`, when set, goes at the last position.
void make_line(int style, Westring& line, wchar_t fill, wchar_t separator, wchar_t left, wchar_t right);

namespace qv {
// Window columns (inside the frame) at which the style's column boundaries
// stand, in order; returns how many there are.
int column_boundaries(int style, int positions[MaxColumns]);
}  // namespace qv
