/*
 * Tab expansion and the one-colour line builder. Measuring with CellLength and building in
 * ProcessLine both step through NextTabStop, so a line's measured length agrees with what is
 * drawn.
 */
#include "viewer/line_colouring.h"

#include <algorithm>

int NextTabStop(int column, int tab_width) {
    if (tab_width < 1)
        tab_width = 1;
    // With a width of 8, column 5 goes to 8 and column 8 goes to 16, so a tab always moves at
    // least one cell.
    return (column / tab_width + 1) * tab_width;
}

int CellLength(const wchar_t* text, int length, int tab_width) {
    int cells = 0;
    for (int i = 0; i < length; ++i)
        cells = text[i] == L'\t' ? NextTabStop(cells, tab_width) : cells + 1;
    return cells;
}

void PlainColouring::ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells,
                                 int max_cells) {
    cells.SetLength(0);
    cells.reallocate(std::min(length, max_cells));
    for (int i = 0; i < length && cells.length() < max_cells; ++i) {
        if (text[i] != L'\t') {
            cells += ScreenCell(text[i], attr_);
            continue;
        }
        // The stop is counted from the cells already made, so blanks put in by earlier tabs count
        // toward later ones.
        const int stop = NextTabStop(cells.length(), tab_width);
        while (cells.length() < stop)
            cells += ScreenCell(L' ', attr_);
    }
}
