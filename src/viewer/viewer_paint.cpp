// Painting the viewer's page, text or hex, its heading, and the rows a
// match is highlighted on.
#include "viewer/file_viewer.h"

#include <algorithm>

#include "console/console.h"
#include "tui/config.h"
#include "tui/keybar.h"
#include "tui/win.h"
#include "viewer/hex_row.h"
#include "viewer/view_heading.h"

using qv::FileViewerColour;
using qv::HighlightColour;
using qv::MenuColour;
using qv::TaggedColour;

// Hex mode never wraps, whatever ViewerWrap says.
bool CFileViewer::Wrapping() const { return config.ViewerWrap && !hexMode; }

PieceLayout CFileViewer::Layout() const {
    PieceLayout layout;
    layout.width = width;
    layout.wrap = Wrapping();
    layout.left_column = Wrapping() ? 0 : leftColumn;
    // Marked text keeps the viewer's background: the Tagged foreground nibble with the FileViewer
    // background nibble, so 0x1E and 0x70 give 0x7E.
    layout.mark_attr = (config.Colours[TaggedColour] & 0x0F) | (config.Colours[FileViewerColour] & 0xF0);
    return layout;
}

void CFileViewer::showpage() {
    console->BeginPaint();
    // Every row starts with line -1, which means it shows no line; the painters fill in the rows
    // they draw, and HighlightMatch reads them afterwards.
    rows.assign(static_cast<std::size_t>(height), RowOrigin{-1, 0});
    if (hexMode)
        ShowHexPage();
    else
        ShowTextPage();
    console->EndPaint();
}

void CFileViewer::ClearRow(int row) {
    window->Goto(0, row);
    window->clreol();
}

// Rows of one line from from_column on, starting at row; in wrap mode as
// many pieces as there are and rows left, else one.  Returns the rows used.
int CFileViewer::ShowRows(int row, const CellString& cells, std::int64_t line, int from_column) {
    const PieceLayout layout = Layout();
    int used = 0;
    do {
        // With wrapping the piece index is column / width: width 80 and from_column 160 give
        // pieces 2, 3 and on.
        const int column = from_column + used * width;
        window->putcs_at(0, row + used, LinePiece(cells, layout.wrap ? column / width : 0, layout));
        window->clreol();
        rows[static_cast<std::size_t>(row + used)] =
            RowOrigin{line, layout.wrap ? column : layout.left_column};
        ++used;
    } while (layout.wrap && row + used < height && from_column + used * width < cells.length());
    return used;
}

void CFileViewer::ShowTextPage() {
    // The colouring state is brought to the top line first, so the lines are coloured as if
    // painted from the file's start.
    SetSyntaxState(topLine);
    pastEndRows = 0;
    bottomLine = -1;
    int row = 0;
    std::int64_t line = topLine;
    CellString cells;
    std::int64_t next = line;
    bool first = true;
    while (row < height) {
        if (!ReadLineAt(line, cells, next))
            break;
        // Only the top line may start at a wrapped piece; each later line starts at its first
        // cell.
        const int from = first ? wrapOffset : 0;
        const int used = ShowRows(row, cells, line, from);
        if (first) {
            topCells = cells;
            topLength = lineLength;
            topNext = next;
            first = false;
        }
        row += used;
        bottomLine = line;
        bottomNext = next;
        bottomCells = cells;
        bottomLength = lineLength;
        // bottomShown counts the bottom line's cells on screen: width 80, from 0, two rows used
        // and 200 cells give 160.
        bottomShown = Wrapping() ? std::min(from + used * width, lineLength) : lineLength;
        line = next;
    }
    // A failed read before the page is full means the end of the file: bottomLine -1 marks
    // leftover rows, and bottomNext keeps the offset a next line would start at.
    if (row < height) {
        pastEndRows = height - row;
        bottomLine = -1;
        bottomNext = line;
        for (; row < height; ++row)
            ClearRow(row);
    }
    // When not even the top line could be read, the top describes an empty line ending where it
    // starts.
    if (first) {
        topCells.SetLength(0);
        topLength = 0;
        topNext = topLine;
    }
    // The state after the last line read is stored at the offset following it, so painting from
    // there can resume.
    if (colouring->Enabled())
        stateStore.Store(line, colouring->SaveState().get());
}

void CFileViewer::ShowHexPage() {
    const Westring translate = ByteTranslation(format == CodePage ? codePage : DefaultTextCodePage());
    const int attr = config.Colours[FileViewerColour];
    pastEndRows = 0;
    bottomLine = -1;
    for (int row = 0; row < height; ++row) {
        const std::int64_t offset = topLine + static_cast<std::int64_t>(row) * HexRowBytes;
        int bytes[HexRowBytes];
        int count = 0;
        for (; count < HexRowBytes; ++count) {
            const std::int64_t at = offset + count;
            const int b = GetChar(at);
            // A missing byte ends the row unless it is unreadable; then it shows as HexUnreadable
            // and the row goes on.
            if (b < 0 && !Unreadable(at))
                break;
            bytes[count] = b < 0 ? HexUnreadable : b;
        }
        if (count == 0) {
            ClearRow(row);
            ++pastEndRows;
            continue;
        }
        window->puts_at(0, row, HexRowText(offset, bytes, count, translate), attr);
        window->clreol();
        rows[static_cast<std::size_t>(row)] = RowOrigin{offset, 0};
        bottomLine = offset;
    }
    // Any empty row means the end of the file is on screen, marked with bottomLine -1 as on text
    // pages.
    if (pastEndRows > 0)
        bottomLine = -1;
    bottomNext = std::min(topLine + static_cast<std::int64_t>(height) * HexRowBytes, fileSize);
}

// The text of the match at its place on screen in the Highlight colour.
void CFileViewer::HighlightMatch(std::int64_t match, int length) {
    const int attr = config.Colours[HighlightColour];
    if (hexMode) {
        for (int row = 0; row < height && length > 0; ++row) {
            const RowOrigin& origin = rows[static_cast<std::size_t>(row)];
            // A match can span rows: each row holding part of it is coloured, and match and length
            // then move past the bytes coloured.
            if (origin.line < 0 || match < origin.line || match >= origin.line + HexRowBytes)
                continue;
            const int first = static_cast<int>(match - origin.line);
            const int n = std::min(length, HexRowBytes - first);
            // Screen row 0 holds the heading, so text rows are one lower.
            console->FillAttr(HexTextStart(origin.line) + first, row + 1, n, attr);
            match += n;
            length -= n;
        }
        return;
    }
    // Rows are in file order, so the last origin at or before the match is the line that holds it.
    std::int64_t line = -1;
    for (const RowOrigin& origin : rows)
        if (origin.line >= 0 && origin.line <= match)
            line = origin.line;
    if (line < 0)
        return;
    const int column = ColumnOf(line, match);
    for (int row = 0; row < height; ++row) {
        const RowOrigin& origin = rows[static_cast<std::size_t>(row)];
        if (origin.line != line)
            continue;
        // A row of that line shows the columns from origin.column to origin.column + width; only
        // the overlap with the match is coloured.
        const int from = std::max(column, origin.column);
        const int to = std::min(column + length, origin.column + width);
        if (from < to)
            console->FillAttr(from - origin.column, row + 1, to - from, attr);
    }
}

// The column of the character at offset in the line from line: the
// characters before it, tabs to their stops.
int CFileViewer::ColumnOf(std::int64_t line, std::int64_t offset) {
    // The shared read position is moved here, so callers cannot count on it afterwards.
    position = line;
    int column = 0;
    while (position < offset) {
        const int c = ReadChar();
        if (c < 0)
            break;
        column = c == '\t' ? NextTabStop(column, config.TabWidth) : column + 1;
    }
    return column;
}

void CFileViewer::view_heading() {
    ViewPosition at;
    // The position stays at its default of 100.00 when the file is empty, rows are left under the
    // end, or the last line is wholly on screen.
    const bool last_line_shown = bottomNext >= fileSize && (!Wrapping() || bottomShown >= bottomLength);
    if (fileSize > 0 && bottomLine >= 0 && !last_line_shown) {
        // In hex mode bottomNext is the offset reached; in text the bottom line's bytes are shared
        // out over its cells shown.
        const std::int64_t reached =
            hexMode ? bottomNext : ReachedOffset(bottomLine, bottomNext, bottomLength, bottomShown);
        at = PositionOf(reached, fileSize);
    }
    const Westring heading = HeadingText(width, fileName, Westring(GetFormatDesc().c_str()), at);
    console->PutStringAt(0, 0, heading, config.Colours[MenuColour]);
}

void CFileViewer::SetSyntaxState(std::int64_t offset) {
    if (!colouring->Enabled())
        return;
    // Colouring resumes from the nearest stored state at or before offset, or from offset 0 with
    // no state.
    TPositionSyntaxState* known = stateStore.FindLessEqual(offset);
    std::int64_t line = known ? known->offset : 0;
    if (offset - line > MaxSyntaxCatchUp) {
        // Colouring a whole huge file to show its end would take seconds:
        // far from any known state, colouring starts at the top level a
        // bounded stretch back, as the editor does with its 1000 lines.
        known = nullptr;
        // LineContaining puts the restart at a line start.
        line = LineContaining(offset - MaxSyntaxCatchUp);
    }
    std::int64_t stored = line;
    colouring->LoadState(known ? known->state.get() : nullptr);
    CellString cells;
    while (line < offset) {
        std::int64_t next = line;
        // A line that fails to read or does not advance ends the catch-up, so the loop cannot
        // spin.
        if (!ReadLineAt(line, cells, next) || next <= line)
            break;
        line = next;
        // A state is stored at least every 4096 bytes, so later pages in this stretch can resume
        // nearer.
        if (line - stored >= 4096) {
            stateStore.Store(line, colouring->SaveState().get());
            stored = line;
        }
    }
}
