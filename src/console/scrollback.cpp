/*
 * Holds the global bounded scroll-back list: Add copies cells into a new line at the newest end,
 * then DropOldest trims from the front until the count is within limit_.
 */
#include "console/scrollback.h"

#include <algorithm>

#include "console/console.h"

ScrollBackList ScrollBack;

void ScrollBackList::SetLimit(std::size_t lines) {
    limit_ = std::max<std::size_t>(lines, 1);
    DropOldest();
}

void ScrollBackList::Add(const ScreenCell* cells, int n) {
    if (!enabled_)
        return;
    CellString line;
    // A negative n is taken as 0 and stores an empty line.
    line.copy(cells, std::max(n, 0));
    lines_.push_back(std::move(line));
    DropOldest();
}

void ScrollBackList::RemoveNewest(std::size_t n) {
    lines_.resize(lines_.size() - std::min(n, lines_.size()));
}

void ScrollBackList::DropOldest() {
    while (lines_.size() > limit_)
        lines_.pop_front();
}

void GetConsoleLine(CellString& line, int row) { console->GetRect(line, 0, row, console->Cols(), 1); }

void AddScrollBackLine(int row) {
    if (!ScrollBack.Enabled())
        return;
    CellString line;
    GetConsoleLine(line, row);
    ScrollBack.Add(line);
}
