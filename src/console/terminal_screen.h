// A private copy of the console's cells that the terminal emulator edits
// while it works through one chunk of output, written back to the console
// once at the end of the chunk.  Rows are reached through a row map, so
// scrolling a region moves row numbers, not cells, and a child that prints
// thousands of lines in one chunk costs one copy of the screen, not one
// per line.  Each row remembers whether it changed since the last
// write-back.
#pragma once

#include <functional>
#include <vector>

#include "console/screencell.h"

class CConsole;

class TerminalScreen {
public:
    // Receives each row that scrolls off the top of a region, before it is
    // reused.
    using LeavingRow = std::function<void(const ScreenCell* cells, int n)>;

    // Takes the console's size and cells; nothing is changed afterwards.
    void Load(CConsole& target);
    // Writes the changed rows back to the console (in one paint batch).
    void Store(CConsole& target);
    // A screen of blanks, for tests and the fuzzer.
    void Reset(int cols, int rows, ScreenCell blank);

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    const ScreenCell* Row(int y) const { return &cells_[static_cast<std::size_t>(row_map_[y]) * cols_]; }
    // The row for writing: marks it changed.
    ScreenCell* EditRow(int y);
    bool Changed(int y) const { return changed_[y]; }

    // The whole screen row by row (for saving it), and back.
    std::vector<ScreenCell> Snapshot() const;
    void Restore(const std::vector<ScreenCell>& cells, int cols, int rows);

    // Every call clips to the screen.
    void Fill(int y, int x, int n, ScreenCell c);
    void FillRows(int y1, int y2, ScreenCell c);  // inclusive
    // n blanks at x, the rest of the row moves right (cells pushed off the
    // end are lost).
    void InsertCells(int y, int x, int n, ScreenCell blank);
    // n cells at x go, the rest moves left, blanks enter at the end.
    void DeleteCells(int y, int x, int n, ScreenCell blank);
    // Rows top..bottom (inclusive) move up (down) by n; the freed rows are
    // blank.  leaving, when set, sees the n top rows that go.
    void ScrollUp(int top, int bottom, int n, ScreenCell blank, const LeavingRow& leaving = {});
    void ScrollDown(int top, int bottom, int n, ScreenCell blank);

private:
    void MarkRows(int y1, int y2);
    ScreenCell* EditFrom(int y, int x, int& n);

    int cols_ = 0, rows_ = 0;
    std::vector<ScreenCell> cells_;
    std::vector<int> row_map_;  // screen row -> row in cells_
    std::vector<bool> changed_;
};
