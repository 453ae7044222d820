/*
 * Cuts one coloured line into screen rows. LineRows and CalcLastLineOffset give the number of rows
 * and where the last one starts, and LinePiece gives the cells of each row.
 */
#include "viewer/line_pieces.h"

#include <algorithm>

CellString LinePiece(const CellString& line, int piece, const PieceLayout& layout) {
    const int start = layout.left_column + layout.width * piece;
    CellString cells = line.mid(start, layout.width);
    // Only in unwrapped mode can a full row end in the mark, and only when the line has cells
    // beyond that row.
    if (!layout.wrap && cells.length() == layout.width && line.length() > start + layout.width) {
        cells[layout.width - 1] = ScreenCell(LineGoesOnMark, layout.mark_attr);
    }
    return cells;
}

int LineRows(int length, const PieceLayout& layout) {
    if (!layout.wrap || length <= layout.width)
        return 1;
    return (length + layout.width - 1) / layout.width;
}

int CalcLastLineOffset(int length, const PieceLayout& layout) {
    if (!layout.wrap || length <= layout.width)
        return 0;
    const int rest = length % layout.width;
    // Length 200 at width 80 leaves 40, so the last piece starts at 160; length 160 leaves 0, so
    // it starts at 80, not 160.
    return length - (rest == 0 ? layout.width : rest);
}

int PieceStart(int column, int width) { return std::max(column, 0) / width * width; }
