/*
 * Builds the screen cells of a panel's rows and paints them through the console. entry_cells picks
 * the row builder by style: name_field for Brief, tree_row for trees and detail_row for the column
 * styles. page_row lays a page out, and paint_panel paints every row, the frame lines, the top
 * line and the status line inside one BeginPaint/EndPaint batch. All painters read the panel's
 * shared top and cursor, where the current entry is entries[top + cursor]. move_cursor and
 * paint_panel keep top and cursor in range, and move_cursor scrolls the console by one row when it
 * can instead of repainting.
 */
#include "panels/paint.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "console/console.h"
#include "core/fileattr.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "core/userdb.h"
#include "panels/association.h"
#include "panels/columns.h"
#include "panels/entry_text.h"
#include "tui/title.h"
#include "tui/win.h"

using namespace qv;

namespace qv {

// Read by move_cursor: while true, every move recentres the page, even one that stays inside it.
bool scroll_lock = false;

}  // namespace qv

namespace {

constexpr wchar_t LightVertical = 0x2502;              // │
constexpr wchar_t LightHorizontal = 0x2500;            // ─
constexpr wchar_t LightUpHorizontal = 0x2534;          // ┴
constexpr wchar_t LightDownHorizontal = 0x252C;        // ┬
constexpr wchar_t DoubleHorizontal = 0x2550;           // ═
constexpr wchar_t DoubleVertical = 0x2551;             // ║
constexpr wchar_t DoubleVerticalLightRight = 0x255F;   // ╟
constexpr wchar_t DoubleVerticalLightLeft = 0x2562;    // ╢
constexpr wchar_t DoubleUpLightHorizontal = 0x2567;    // ╧
constexpr wchar_t DoubleDownLightHorizontal = 0x2564;  // ╤
constexpr wchar_t DoubleDownRight = 0x2554;            // ╔
constexpr wchar_t DoubleDownLeft = 0x2557;             // ╗
constexpr wchar_t DoubleUpRight = 0x255A;              // ╚
constexpr wchar_t DoubleUpLeft = 0x255D;               // ╝
constexpr wchar_t LinkArrow = 0x00BB;                  // »
constexpr wchar_t HiddenMarker = 0x2591;               // ░
constexpr wchar_t LinkMarker = L'@';
constexpr wchar_t TreeBranch = 0x251C;      // ├
constexpr wchar_t TreeLastBranch = 0x2514;  // └
// Foreground of the link arrow when the link is dangling (see name_field).
constexpr int BrightRed = 12;
// A tree row's name gets its width less 2 and less 2 a level: 70 at the
// top of the pop-up.
constexpr int TreePopupWidth = 72;

int colour_of(ColourClass c) { return config.Colours[c]; }

// Clamped to 1 so that row loops and scroll regions always cover at least one row, even when
// config.entry_rows is 0 or negative.
int entry_rows() { return std::max(config.entry_rows, 1); }

int inner_left(const PANEL& p) { return panel_left_column(p) + 1; }

// Every painter returns early unless this holds, so a panel without a window is never drawn.
bool shown(const PANEL& p) { return p.visible && p.window && !p.window->Hidden(); }

// The styles whose status line shows the entry in the Full layout.
bool status_in_full_layout(int style) {
    return style == StyleBrief || style == StyleWide || style == StyleBriefWide || style == StyleUnix;
}

// The sentinel of an entry without a time: its Date and Time columns stay blank instead of showing
// a formatted -1.
bool is_empty_time(const TimeStamp& t) { return t.seconds == -1 && t.nanoseconds == UINT32_MAX; }

// A separator cell inside an entry's row: its background, the panel's
// foreground.
ScreenCell column_separator(int attr) {
    // Worked example: attr 0x1E with a panel colour of 0x3B gives 0x1B.
    return ScreenCell(LightVertical, (attr & 0xF0) | (colour_of(PanelColour) & 0x0F));
}

void append_text(CellString& cells, const Westring& text, int attr) { cells.Append(text.c_str(), attr); }

void append_blanks(CellString& cells, int n, int attr) {
    for (int i = 0; i < n; ++i)
        cells += ScreenCell(L' ', attr);
}

// The name as the panel shows it: on a file system listed in CaseFilter
// files in lower and directories in upper case.
Westring shown_name(const PANEL& p, const entry& e) {
    // The parent entry and every panel without case_filter keep the name as read.
    if (!p.case_filter || e.is_parent())
        return Westring(e.name());
    return e.is_directory() ? Westring(e.name()).upcase() : Westring(e.name()).downcase();
}

// The name, and for a symbolic link " » " and its target.
CellString name_cells(PANEL& p, const entry& e, int attr, int arrow_attr) {
    CellString cells;
    cells.SetDefaultAttr(attr);
    append_text(cells, shown_name(p, e), attr);
    if (e.is_link()) {
        cells += ScreenCell(L' ', attr);
        cells += ScreenCell(LinkArrow, arrow_attr);
        cells += ScreenCell(L' ', attr);
        // Inside an archive no target is looked up, but the arrow and its spaces are still shown;
        // otherwise the cache is asked by the entry's full path.
        if (!p.archive)
            append_text(cells, p.link_targets->GetLinkTarget(p.full_path(e.name())), attr);
    }
    return cells;
}

int entry_colour(const entry& e) {
    // Tagging wins over everything; then an association colour (>= 0) wins over the directory or
    // panel class colour.
    if (e.tagged)
        return colour_of(TaggedColour);
    const int base = colour_of(e.is_directory() ? DirectoriesColour : PanelColour);
    const int associated = association_colour(e, static_cast<unsigned char>(base));
    return associated >= 0 ? associated : base;
}

wchar_t name_marker(const entry& e) {
    // A non-directory link gets '@' even when it is also hidden; directories get no link marker.
    if (e.is_link() && !e.is_directory())
        return LinkMarker;
    if (e.is_hidden())
        return HiddenMarker;
    return 0;
}

// The name field of width cells: shifted, shortened, padded, marked.
CellString name_field(PANEL& p, const entry& e, int attr, int shift, int width) {
    // Keeps attr's background; the foreground turns BrightRed for a dangling link and otherwise
    // stays attr's own.
    const int arrow_attr = (attr & 0xF0) | (e.is_dangling_link() ? BrightRed : (attr & 0x0F));
    CellString cells = name_cells(p, e, attr, arrow_attr);
    wchar_t marker = name_marker(e);
    // Below 2 cells the marker is dropped so the name keeps at least one cell.
    if (width < 2)
        marker = 0;
    // Example: width 12 with a marker leaves 11 cells for the name.
    const int name_width = std::max(width - (marker ? 1 : 0), 1);
    if (shift > 0) {
        // The shift is capped so that the name's tail still fills the field: a 20-cell name in 11
        // cells shifts at most 9.
        shift = std::min(shift, std::max(0, cells.length() - name_width));
        cells = cells.mid(shift);
    }
    if (cells.length() > name_width)
        compact_name(cells, name_width);
    cells.SetDefaultAttr(attr);
    // Padding the name to name_width and then adding the marker gives width cells whenever width
    // is at least 2.
    CellString field = cells.pad(name_width);
    if (marker)
        field += ScreenCell(marker, attr);
    return field;
}

Westring size_field(const entry& e, int width) {
    // A directory without a known size shows a label instead: UP-DIR for the parent, LINK for a
    // linked directory, SUBDIR otherwise.
    if (e.is_directory() && !e.size_known)
        return directory_marker(e.is_parent() ? L"UP-DIR" : e.is_link() ? L"LINK" : L"SUBDIR", width);
    if (!e.has_size())
        return Westring();
    return size_text(e.size, width, config.ThousandSep);
}

Westring column_text(const entry& e, const Column& column) {
    // Numbers and times are right-aligned with lpad; texts are left-aligned with pad. Both are
    // padded to the column's current width.
    const int w = column.current;
    switch (column.kind) {
    case ColumnKind::Size:
        return size_field(e, w).lpad(w);
    case ColumnKind::Date:
        return (is_empty_time(e.time) ? Westring() : date_text(e.time.seconds)).lpad(w);
    case ColumnKind::Time:
        return (is_empty_time(e.time) ? Westring() : time_text(e.time.seconds, config.TimeMode)).lpad(w);
    case ColumnKind::Permissions:
        return UnixMode2Str(e.mode).pad(w);
    case ColumnKind::Owner:
        return UID2Str(e.owner).pad(w);
    case ColumnKind::Group:
        return GID2Str(e.group).pad(w);
    case ColumnKind::Name:
        // detail_row paints the Name column itself; reaching here gives only blanks.
        break;
    }
    return Westring().pad(w);
}

// One entry across the columns of a detail style (Full, Wide, Unix).
CellString detail_row(PANEL& p, const entry& e, int attr, int shift, int style) {
    // The style's layout gives the column order and widths; each separator between columns takes
    // one extra cell.
    const ColumnLayout& layout = col_width[style];
    CellString row;
    row.SetDefaultAttr(attr);
    for (int i = 0; i < layout.count; ++i) {
        const Column& column = layout.columns[i];
        if (i > 0)
            row += column_separator(attr);
        if (column.kind == ColumnKind::Name)
            row += name_field(p, e, attr, shift, column.current);
        else
            append_text(row, column_text(e, column), attr);
    }
    return row;
}

// A row of a tree panel: the lines of the levels above, the branch, the name.
CellString tree_row(PANEL& p, const entry& e, int attr, int shift, int width) {
    // A tree row keeps its depth in size_known and its line bits in size from bit 1 up. For
    // example, depth 3 with size 0b1010 draws "│", a space and then "├": bits 1 and 2 draw or omit
    // the vertical line of levels 1 and 2, and bit 3 chooses ├ over └.
    const int depth = e.size_known;
    std::uint64_t mask = e.size >> 1;
    CellString row;
    row.SetDefaultAttr(attr);
    const int line_attr = colour_of(PanelColour);
    for (int level = 1; level < depth; ++level) {
        row += ScreenCell((mask & 1) ? LightVertical : L' ', line_attr);
        row += ScreenCell(L' ', line_attr);
        mask >>= 1;
    }
    if (depth > 0) {
        row += ScreenCell((mask & 1) ? TreeBranch : TreeLastBranch, line_attr);
        // '+' replaces the horizontal stroke when the upper layer says the node has children that
        // are not shown.
        const bool folded = upper_layers().tree_row_folded(e);
        row += ScreenCell(folded ? L'+' : LightHorizontal, line_attr);
    }
    // The prefix takes 2 cells a level. For example, width 40 at depth 3 draws a 6-cell prefix and
    // gives the name 32 cells.
    row += name_field(p, e, attr, shift, std::max(width - 2 - 2 * depth, 1));
    return row;
}

CellString blank_cells(int width, int attr) {
    CellString cells;
    cells.SetDefaultAttr(attr);
    append_blanks(cells, width, attr);
    return cells;
}

// Entry row r of the page, across every column of the style.
CellString page_row(PANEL& p, int r) {
    const int panel_attr = colour_of(PanelColour);
    const int rows = entry_rows();
    // Brief styles fill column by column: with 20 rows, column 2 of screen row 5 shows entries[top
    // + 45].
    if (p.style == StyleBrief || p.style == StyleBriefWide) {
        const ColumnLayout& layout = col_width[p.style];
        CellString row;
        for (int c = 0; c < layout.count; ++c) {
            const int width = layout.columns[c].current;
            if (c > 0)
                row += ScreenCell(LightVertical, panel_attr);
            const int index = p.top + c * rows + r;
            if (index < p.count)
                row += entry_cells(p, index, -1, 0, p.style, width);
            else
                row += blank_cells(width, panel_attr);
        }
        return row;
    }
    const int index = p.top + r;
    if (index < p.count)
        return entry_cells(p, index, -1, 0, p.style, panel_inner_width());
    // Below the last entry, the separators are drawn at the style's column boundaries so that the
    // vertical lines run on down to the frame.
    CellString row = blank_cells(panel_inner_width(), panel_attr);
    int boundaries[MaxColumns];
    const int n = column_boundaries(p.style, boundaries);
    for (int i = 0; i < n; ++i)
        if (boundaries[i] < row.length())
            row[boundaries[i]] = ScreenCell(LightVertical, panel_attr);
    return row;
}

void paint_row(PANEL& p, int r) { console->PutStringAt(inner_left(p), 1 + r, page_row(p, r)); }

void paint_frame_lines(PANEL& p) {
    const int panel_attr = colour_of(PanelColour);
    const int rows = entry_rows();
    // Without single/double joins, the separator ends in plain ║ instead of ╟ and ╢.
    const bool joins = HasSingleDoubleJoins;
    const wchar_t left = joins ? DoubleVerticalLightRight : DoubleVertical;
    const wchar_t right = joins ? DoubleVerticalLightLeft : DoubleVertical;
    // Panels that are not file lists draw their lines as the Tree style does.
    const int style = p.is_file_list() ? p.style : StyleTree;

    Westring separator;
    make_line(style, separator, LightHorizontal, LightUpHorizontal, left, right);
    // When the status line shows the entry in the Full layout, the Full columns' ┬ joins are added
    // so that they lead into it.
    if (status_in_full_layout(style))
        make_line(StyleFull, separator, 0, LightDownHorizontal, left, right);
    // The layout below the entries is the separator on line rows+1, the status on rows+2 and the
    // bottom frame on rows+3.
    console->PutStringAt(panel_left_column(p), rows + 1, separator, panel_attr);

    Westring bottom;
    make_line(StyleTree, bottom, DoubleHorizontal, 0, DoubleUpRight, DoubleUpLeft);
    if (joins && status_in_full_layout(style))
        make_line(StyleFull, bottom, 0, DoubleUpLightHorizontal, DoubleUpRight, DoubleUpLeft);
    console->PutStringAt(panel_left_column(p), rows + 3, bottom, panel_attr);
}

Westring panel_title(const PANEL& p) {
    if (p.panel_type == InfoPanel)
        return L" INFO ";
    if (p.is_tree())
        return L" TREE ";
    // A filter other than "*" adds a backslash and '?' to the path to show that names are being
    // filtered.
    Westring title = p.path;
    const Westring filter = p.filter.trim();
    if (!filter.empty() && std::wcscmp(filter.c_str(), L"*") != 0) {
        title = title.AppendBackslash();
        title += L'?';
    }
    // The title gets half the screen less 4 cells, and the right panel gives up 5 or 6 more to the
    // clock. For example, 80 columns give 36 cells, or 31 on the right with a 24-hour clock.
    int limit = config.cols / 2 - 4;
    if (p.side() == 1 && config.Clock)
        limit -= config.TimeMode == 24 ? 5 : 6;
    return L" " + collapse_path(title, std::max(limit, 1)) + L" ";
}

CellString status_cells(PANEL& p) {
    const int width = panel_inner_width();
    const int panel_attr = colour_of(PanelColour);
    const int tagged_attr = colour_of(TaggedColour);
    CellString cells;
    cells.SetDefaultAttr(panel_attr);
    // Priority of the status line: read error, quick search, tag totals, empty directory, tree
    // path, then the current entry.
    if (p.read_error != 0) {
        append_text(cells, p.read_error == ErrorNotReady ? L" No disk in drive" : L" Error reading drive",
                    tagged_attr);
    } else if (!p.quick_search.empty()) {
        const Westring prefix = L"Search: ";
        // Only the last typed characters are kept when the search is longer than the space after
        // the prefix.
        append_text(cells, prefix + p.quick_search.right(std::max(width - prefix.strlen(), 0)), tagged_attr);
    } else if (p.tagged_count > 0) {
        const Westring text = selection_text(p.tagged_bytes, p.tagged_count, width);
        // The totals are centred: width 38 and a 20-cell text give 9 leading blanks.
        append_blanks(cells, std::max((width - text.strlen()) / 2, 0), tagged_attr);
        append_text(cells, text, tagged_attr);
        // Makes the padding after the text keep the tagged colour.
        cells.SetDefaultAttr(tagged_attr);
    } else if (const entry* e = p.current(); e == nullptr) {
        append_text(cells, L"Directory is empty", panel_attr);
    } else if (p.is_tree()) {
        append_text(cells, collapse_path(upper_layers().tree_row_path(p, *e), width), panel_attr);
    } else if (p.style == StyleFull) {
        // Full style already shows the columns on the page, so the status shows only the name and
        // link target, with the arrow in the tagged colour.
        cells = name_cells(p, *e, panel_attr, tagged_attr);
    } else {
        // The other styles show the whole Full row of the entry in the panel colour, because
        // detail_row takes its widths from col_width[StyleFull].
        cells = entry_cells(p, p.current_index(), panel_attr, 0, StyleFull,
                            col_width[StyleFull].columns[0].current);
    }
    // The line is cut, then padded, so it always fills exactly width cells.
    if (cells.length() > width)
        cells = cells.left(width);
    return cells.pad(width);
}

}  // namespace

namespace qv {

// The left panel starts at column 0 and the right one at half the screen, so column 40 on 80
// columns.
int panel_left_column(const PANEL& p) { return p.side() * (config.cols / 2); }

CellString entry_cells(PANEL& p, int index, int colour, int name_shift, int style, int width) {
    const entry& e = *p.entries[index];
    // A colour >= 0 overrides the entry's own colour (the cursor bar, the status line). The index
    // must lie below count.
    const int attr = colour >= 0 ? colour : entry_colour(e);
    switch (style) {
    case StyleBrief:
    case StyleBriefWide:
        return name_field(p, e, attr, name_shift, width);
    case StyleTree:
        return tree_row(p, e, attr, name_shift, width);
    case StyleTreePopup:
        // The pop-up's rows ignore the width passed and use TreePopupWidth.
        return tree_row(p, e, attr, name_shift, TreePopupWidth);
    default:
        return detail_row(p, e, attr, name_shift, style);
    }
}

}  // namespace qv

void print_entry(PANEL& p, int index, int colour, int name_shift) {
    const int slot = index - p.top;
    // Off-page slots are judged by the style's page size, not by the stored page_size.
    if (index < 0 || index >= p.count || slot < 0 || slot >= page_size_for(p.style) || !shown(p))
        return;
    int x = 0, row = 0, width = 0;
    ColInfo(x, row, width, p.style, slot);
    console->PutStringAt(inner_left(p) + x, 1 + row,
                         entry_cells(p, index, colour, name_shift, p.style, width));
}

void compact_name(CellString& cells, int width) {
    width = std::max(width, 1);
    if (cells.length() <= width)
        return;
    // The extension includes the dot. For example, "longfilename.txt" in 10 cells becomes 6 front
    // cells ending in CutMark, then ".txt".
    const int dot = cells.rchr(L'.');
    const int extension = dot >= 0 ? cells.length() - dot : 0;
    CellString shortened;
    // Without a dot, with KeepExtVisible off, or with an extension longer than half the width, the
    // name is cut at its end.
    if (config.KeepExtVisible && dot >= 0 && extension <= width / 2) {
        shortened = cells.left(width - extension);
        shortened[shortened.length() - 1].ch = qv::CutMark;
        shortened += cells.mid(dot);
    } else {
        shortened = cells.left(width);
        shortened[width - 1].ch = qv::CutMark;
    }
    // Gives the new string the name's default attribute, so that later padding keeps its colour.
    shortened.SetDefaultAttr(cells.DefaultAttr());
    cells = shortened;
}

void paint_panel(PANEL* panel) {
    PANEL& p = *panel;
    // page_size is updated even for a hidden panel, so that cursor moves use the style's size.
    p.page_size = page_size_for(p.style);
    if (!shown(p))
        return;
    if (p.panel_type == InfoPanel) {
        upper_layers().paint_info(p);
        return;
    }
    p.read_since_paint = false;
    // A cursor beyond the page (after a style change, for instance) moves top forward so that the
    // cursor lands on the last row.
    if (p.cursor >= p.page_size) {
        p.top += p.cursor - p.page_size + 1;
        p.cursor = p.page_size - 1;
    }
    console->BeginPaint();
    for (int r = 0; r < entry_rows(); ++r)
        paint_row(p, r);
    paint_frame_lines(p);
    // A cursor past the last entry after the rows are painted is pulled back through move_cursor
    // with a negative delta.
    if (p.count == 0) {
        p.top = 0;
        p.cursor = 0;
    } else if (p.top + p.cursor > p.count - 1) {
        move_cursor(&p, p.count - 1 - (p.top + p.cursor));
    }
    const bool current = p.side() == currpanel;
    topline(&p, current);
    // Only the current panel sets the window title, and only while no upper layer holds it.
    if (current && !upper_layers().holds_window_title())
        set_title(collapse_path(p.path, 50));
    print_status(&p);
    console->EndPaint();
}

void show_cursor(PANEL* panels, int side, bool on) {
    PANEL& p = panels[side];
    if (!shown(p) || !p.is_file_list())
        return;
    // The name shift belongs to one entry: moving to another entry starts its name unshifted.
    if (p.name_shift_entry != p.current_index()) {
        p.name_shift = 0;
        p.name_shift_entry = p.current_index();
    }
    if (const entry* e = p.current()) {
        int colour = -1;
        if (on)
            colour = colour_of(e->tagged           ? HighlightTaggedColour
                               : e->is_directory() ? DirectoryHighColour
                                                   : HighlightColour);
        // Removing the bar repaints the entry in its own colour with its name unshifted.
        print_entry(p, p.current_index(), colour, on ? p.name_shift : 0);
    }
    print_status(&p);
}

void move_cursor(PANEL* panel, int delta) {
    PANEL& p = *panel;
    const int page = page_size_for(p.style);
    // The cursor is clamped to the last entry: with top 90, count 100 and cursor 15 it becomes 9.
    p.cursor += delta;
    if (p.top + p.cursor > p.count - 1)
        p.cursor = p.count - 1 - p.top;
    // A move that stays inside the page needs no scrolling unless scroll lock is on.
    if (p.cursor >= 0 && p.cursor < page && !scroll_lock)
        return;
    // Moving up past the first entry stops there without scrolling.
    if (p.top == 0 && p.cursor < 0) {
        p.cursor = 0;
        return;
    }
    int shift;
    if (scroll_lock) {
        // Scroll lock aims the cursor at mid-page while keeping top between 0 and count − page.
        // For example, page 20, count 100, top 10 and cursor 15 give shift 5: top 15, cursor 10.
        shift = p.cursor - page / 2;
        shift = std::min(shift, p.count - page - p.top);
        shift = std::max(shift, -p.top);
    } else {
        // Otherwise the page scrolls just far enough: cursor 20 on a 20-row page gives shift 1.
        shift = p.cursor >= 0 ? p.cursor - page + 1 : p.cursor;
    }
    if (shift == 0)
        return;
    const int rows = entry_rows();
    // A one-row shift on a shown panel moves the console region and paints only the newly exposed
    // row; a hidden panel falls through to paint_panel.
    if ((shift == 1 || shift == -1) && shown(p)) {
        // Outside a paint batch, so that the console moves the pixels
        // instead of painting the whole page again.
        if (shift == 1)
            console->ScrollUp(inner_left(p), 1, panel_inner_width(), rows, 1, colour_of(PanelColour));
        else
            console->ScrollDown(inner_left(p), 1, panel_inner_width(), rows, 1, colour_of(PanelColour));
        p.top += shift;
        p.cursor -= shift;
        paint_row(p, shift == 1 ? rows - 1 : 0);
        return;
    }
    // Longer shifts keep top and cursor at 0 or more, then repaint the whole panel.
    const int new_top = std::max(p.top + shift, 0);
    p.cursor -= new_top - p.top;
    p.top = new_top;
    p.cursor = std::max(p.cursor, 0);
    paint_panel(&p);
}

void print_status(PANEL* panel) {
    PANEL& p = *panel;
    if (!shown(p) || !p.is_file_list())
        return;
    // The status line sits on rows+2, between the separator and the bottom frame.
    console->PutStringAt(inner_left(p), entry_rows() + 2, status_cells(p));
}

void topline(PANEL* panel, bool current) {
    PANEL& p = *panel;
    if (!shown(p))
        return;
    const int style = p.is_file_list() ? p.style : StyleTree;
    Westring line;
    make_line(style, line, DoubleHorizontal,
              HasSingleDoubleJoins ? DoubleDownLightHorizontal : DoubleHorizontal, DoubleDownRight,
              DoubleDownLeft);
    const Westring title = panel_title(p);
    ColourClass title_colour = current ? HighlightColour : PanelColour;
    // A panel inside an archive shows its title in the tagged colours.
    if (p.archive)
        title_colour = current ? HighlightTaggedColour : TaggedColour;
    const int left = panel_left_column(p);
    console->BeginPaint();
    console->PutStringAt(left, 0, line, colour_of(PanelColour));
    // The title is centred in the panel's half: 80 columns and a 12-cell title start it 14 cells
    // in.
    console->PutStringAt(left + std::max((config.cols / 2 - title.strlen()) / 2, 0), 0, title,
                         colour_of(title_colour));
    console->EndPaint();
}
