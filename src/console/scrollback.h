// The lines that scrolled off the top of the screen while programs wrote to
// the console, oldest first, for the scroll-back viewer (Ctrl-B).  The list
// is bounded: past its limit the oldest lines are dropped, so a program
// that prints for ever costs a fixed amount of memory.  Only the program
// thread touches it.
#pragma once

#include <cstddef>
#include <deque>

#include "console/screencell.h"

class ScrollBackList {
public:
    static constexpr std::size_t DefaultLimit = 10000;

    // Whether lines are kept at all (the `ConsoleScrollback` setting); Add
    // does nothing while it is off.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    // At least one line; the oldest lines beyond it go at once.
    void SetLimit(std::size_t lines);
    std::size_t Limit() const { return limit_; }

    void Add(const ScreenCell* cells, int n);
    void Add(const CellString& line) { Add(line.data(), line.length()); }
    // Removes the newest n lines (all when there are fewer).
    void RemoveNewest(std::size_t n);
    void Clear() { lines_.clear(); }

    std::size_t Count() const { return lines_.size(); }
    const CellString& Line(std::size_t i) const { return lines_[i]; }

private:
    void DropOldest();

    std::deque<CellString> lines_;
    std::size_t limit_ = DefaultLimit;
    bool enabled_ = true;
};

extern ScrollBackList ScrollBack;

// A copy of console row `row` (blanks outside the screen).
void GetConsoleLine(CellString& line, int row);
// Appends a copy of console row `row` to ScrollBack.
void AddScrollBackLine(int row);
