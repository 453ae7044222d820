// How one coloured line of text is cut into screen rows: in wrap mode into
// pieces of the screen's width, otherwise one row from the horizontal
// scroll position on, whose last cell shows a mark when the line goes on.
#pragma once

#include "console/screencell.h"

// The mark in the last column of an unwrapped line that goes on.
constexpr wchar_t LineGoesOnMark = 0x00BB;

struct PieceLayout {
    int width = 80;        // cells of a row
    bool wrap = false;     // long lines go on in the next rows
    int left_column = 0;   // horizontal scroll (unwrap mode)
    int mark_attr = 0x1E;  // colour of LineGoesOnMark (the Tagged foreground on
                           // the File Viewer background)
};

// The cells of piece `piece` (0 = the first row of the line): from
// left_column + width * piece, at most width cells; unwrapped, a row that
// is full while the line goes on ends in LineGoesOnMark.
CellString LinePiece(const CellString& line, int piece, const PieceLayout& layout);

// How many rows the line takes: in wrap mode one per started width (an
// empty line takes one), otherwise one.
int LineRows(int length, const PieceLayout& layout);

// The first column of the last wrapped piece of a line of `length` cells:
// 0 unwrapped or when the line fits one row.
int CalcLastLineOffset(int length, const PieceLayout& layout);

// The first column of the piece that holds `column`.
int PieceStart(int column, int width);
