#include "viewer/line_colouring.h"

int NextTabStop(int column, int tab_width) {
    if (tab_width < 1)
        tab_width = 1;
    return (column / tab_width + 1) * tab_width;
}

void PlainColouring::ProcessLine(const wchar_t* text, int length, int tab_width, CellString& cells) {
    cells.SetLength(0);
    cells.reallocate(length);
    for (int i = 0; i < length; ++i) {
        if (text[i] != L'\t') {
            cells += ScreenCell(text[i], attr_);
            continue;
        }
        const int stop = NextTabStop(cells.length(), tab_width);
        while (cells.length() < stop)
            cells += ScreenCell(L' ', attr_);
    }
}
