/*
 * Holds the terminal's own cell grid: cells_ stores rows of cols_ cells, row_map_ says which
 * stored row each screen row shows, and changed_ flags rows Store must write. Scrolling rotates
 * row_map_ instead of moving cells. Writes go through EditRow, which flags the row, and Store
 * sends the flagged rows between BeginPaint and EndPaint, then clears the flags.
 */
#include "console/terminal_screen.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "console/console.h"

void TerminalScreen::Reset(int cols, int rows, ScreenCell blank) {
    cols_ = std::max(cols, 1);
    rows_ = std::max(rows, 1);
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, blank);
    row_map_.resize(rows_);
    // The identity map and no row flagged: right after Reset, Store writes nothing until something
    // is edited.
    std::iota(row_map_.begin(), row_map_.end(), 0);
    changed_.assign(rows_, false);
}

void TerminalScreen::Load(CConsole& target) {
    int cols, rows;
    target.GetSize(cols, rows);
    std::unique_ptr<ScreenCell[]> cells(target.GetRect(0, 0, cols, rows));
    Reset(cols, rows, qv::BlankCell);
    std::copy(cells.get(), cells.get() + cells_.size(), cells_.begin());
}

void TerminalScreen::Store(CConsole& target) {
    target.BeginPaint();
    for (int y = 0; y < rows_; ++y)
        if (changed_[y])
            target.PutCells(0, y, Row(y), cols_);
    target.EndPaint();
    changed_.assign(rows_, false);
}

ScreenCell* TerminalScreen::EditRow(int y) {
    changed_[y] = true;
    return &cells_[static_cast<std::size_t>(row_map_[y]) * cols_];
}

std::vector<ScreenCell> TerminalScreen::Snapshot() const {
    std::vector<ScreenCell> out;
    out.reserve(cells_.size());
    for (int y = 0; y < rows_; ++y)
        out.insert(out.end(), Row(y), Row(y) + cols_);
    return out;
}

void TerminalScreen::Restore(const std::vector<ScreenCell>& cells, int cols, int rows) {
    // Only the overlap of the two sizes is copied, each source row read at its own width: an 80 x
    // 25 snapshot on a 100 x 30 screen fills columns 0-79 of rows 0-24.
    for (int y = 0; y < std::min(rows, rows_); ++y) {
        const ScreenCell* from = cells.data() + static_cast<std::size_t>(y) * cols;
        std::copy(from, from + std::min(cols, cols_), EditRow(y));
    }
}

void TerminalScreen::MarkRows(int y1, int y2) {
    for (int y = y1; y <= y2; ++y)
        changed_[y] = true;
}

void TerminalScreen::Fill(int y, int x, int n, ScreenCell c) {
    if (y < 0 || y >= rows_)
        return;
    x = std::clamp(x, 0, cols_);
    n = std::clamp(n, 0, cols_ - x);
    if (n > 0)
        std::fill_n(EditRow(y) + x, n, c);
}

void TerminalScreen::FillRows(int y1, int y2, ScreenCell c) {
    for (int y = std::max(y1, 0); y <= std::min(y2, rows_ - 1); ++y)
        Fill(y, 0, cols_, c);
}

// The row to edit from column x, with n clamped to the cells from x to the
// row's end; null when there is nothing to edit.
ScreenCell* TerminalScreen::EditFrom(int y, int x, int& n) {
    if (y < 0 || y >= rows_ || x < 0 || x >= cols_)
        return nullptr;
    n = std::clamp(n, 0, cols_ - x);
    return n > 0 ? EditRow(y) : nullptr;
}

void TerminalScreen::InsertCells(int y, int x, int n, ScreenCell blank) {
    ScreenCell* row = EditFrom(y, x, n);
    if (!row)
        return;
    // copy_backward because the ranges overlap moving right: with 80 columns, x = 10 and n = 3,
    // cells 10-76 move to 13-79, the last 3 are lost and 10-12 go blank.
    std::copy_backward(row + x, row + cols_ - n, row + cols_);
    std::fill_n(row + x, n, blank);
}

void TerminalScreen::DeleteCells(int y, int x, int n, ScreenCell blank) {
    ScreenCell* row = EditFrom(y, x, n);
    if (!row)
        return;
    std::copy(row + x + n, row + cols_, row + x);
    std::fill(row + cols_ - n, row + cols_, blank);
}

void TerminalScreen::ScrollUp(int top, int bottom, int n, ScreenCell blank, const LeavingRow& leaving) {
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_ - 1);
    n = std::min(n, bottom - top + 1);
    if (n <= 0)
        return;
    // leaving sees the top n rows before their storage is reused and blanked.
    if (leaving)
        for (int y = top; y < top + n; ++y)
            leaving(Row(y), cols_);
    // Rows 0-24 scrolled by 1: row_map_ 0, 1, ..., 24 becomes 1, ..., 24, 0, so storage row 0
    // turns up at the bottom and is blanked; every row in the region now shows other cells, hence
    // MarkRows.
    std::rotate(row_map_.begin() + top, row_map_.begin() + top + n, row_map_.begin() + bottom + 1);
    MarkRows(top, bottom);
    FillRows(bottom - n + 1, bottom, blank);
}

void TerminalScreen::ScrollDown(int top, int bottom, int n, ScreenCell blank) {
    top = std::max(top, 0);
    bottom = std::min(bottom, rows_ - 1);
    n = std::min(n, bottom - top + 1);
    if (n <= 0)
        return;
    // The bottom n map entries rotate to the top and are blanked; unlike ScrollUp, no rows go to a
    // callback.
    std::rotate(row_map_.begin() + top, row_map_.begin() + bottom + 1 - n, row_map_.begin() + bottom + 1);
    MarkRows(top, bottom);
    FillRows(top, top + n - 1, blank);
}
