// The text being edited: the line table with the line under the cursor
// held decoded, and the three operations every edit is made of (take a
// range's text, remove a range, insert text), so that one undo step can
// reverse any edit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/line_table.h"

struct TextPos {
    int line = 0;
    std::int64_t pos = 0;
    auto operator<=>(const TextPos&) const = default;
};

// Text of one or more lines; ends[i] is the line end after lines[i], so
// there is one end fewer than lines.
struct TextBlock {
    std::vector<std::wstring> lines{std::wstring()};
    std::vector<LineEnd> ends;

    static TextBlock Of(std::wstring text) {
        TextBlock block;
        block.lines[0] = std::move(text);
        return block;
    }
    bool Empty() const { return lines.size() == 1 && lines[0].empty(); }
};

class EditBuffer {
public:
    // The longest line typing, pasting and replacing may make.
    static constexpr std::int64_t MaxLineLength = 65535;

    LineTable& Table() { return table_; }
    const LineTable& Table() const { return table_; }
    // After the table was filled anew: no line is held, none changed.
    void Reset();

    int Count() const { return table_.Count(); }
    // The text of line i, held decoded until another line is asked for.
    const std::wstring& Line(int i);
    // The same, to change in place.
    std::wstring& Edit(int i);
    // A copy of line i, without changing which line is held.
    std::wstring Peek(int i) const;
    std::int64_t Length(int i) { return std::int64_t(Line(i).size()); }
    LineEnd End(int i) const { return table_.End(i); }
    void SetEnd(int i, LineEnd end) { table_.SetEnd(i, end); }
    // Writes the held line back into the table.
    void Flush();

    // The text from a to b (a <= b).
    TextBlock Extract(TextPos a, TextPos b);
    void Remove(TextPos a, TextPos b);
    // Inserts block at `at` and returns where it ends; false (nothing
    // changed) when the line table has no room for its lines.
    bool Insert(TextPos at, const TextBlock& block, TextPos* end);
    // Whether block fits at `at` within MaxLineLength (a line that is
    // longer already may stay so, but not grow).
    bool FitsLineLength(TextPos at, const TextBlock& block, std::int64_t removed_on_line = 0);

private:
    LineTable table_;
    std::wstring current_;
    int currentIndex_ = -1;
    bool currentChanged_ = false;
};
