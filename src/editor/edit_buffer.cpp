/*
 * Keeps one line of the table decoded in current_, with its index and a changed flag: Line swaps
 * lines after flushing the old one, Edit also marks it changed, and Flush writes it back. Extract,
 * Remove and Insert are built on these, and Remove and Insert flush the held line before lines are
 * erased or inserted.
 */
#include "editor/edit_buffer.h"

void EditBuffer::Reset() {
    currentIndex_ = -1;
    currentChanged_ = false;
    current_.clear();
}

const std::wstring& EditBuffer::Line(int i) {
    if (i != currentIndex_) {
        Flush();
        current_ = table_.Text(i);
        currentIndex_ = i;
    }
    return current_;
}

std::wstring& EditBuffer::Edit(int i) {
    Line(i);
    currentChanged_ = true;
    return current_;
}

std::wstring EditBuffer::Peek(int i) const { return i == currentIndex_ ? current_ : table_.Text(i); }

void EditBuffer::Flush() {
    // Only a changed line whose index still lies within the table is written, and the flag is
    // cleared either way.
    if (currentChanged_ && currentIndex_ >= 0 && currentIndex_ < table_.Count())
        table_.SetText(currentIndex_, current_);
    currentChanged_ = false;
}

TextBlock EditBuffer::Extract(TextPos a, TextPos b) {
    TextBlock block;
    if (a.line == b.line) {
        block.lines[0] = Line(a.line).substr(std::size_t(a.pos), std::size_t(b.pos - a.pos));
        return block;
    }
    block.lines[0] = Line(a.line).substr(std::size_t(a.pos));
    for (int i = a.line; i < b.line; ++i) {
        block.ends.push_back(End(i));
        if (i + 1 < b.line)
            block.lines.push_back(Peek(i + 1));
    }
    block.lines.push_back(Line(b.line).substr(0, std::size_t(b.pos)));
    return block;
}

void EditBuffer::Remove(TextPos a, TextPos b) {
    if (a.line == b.line) {
        Edit(a.line).erase(std::size_t(a.pos), std::size_t(b.pos - a.pos));
        return;
    }
    // Tail and end of line b are taken before Edit(a.line) makes line a the held line.
    const std::wstring tail = Line(b.line).substr(std::size_t(b.pos));
    const LineEnd end = End(b.line);
    std::wstring& first = Edit(a.line);
    first.resize(std::size_t(a.pos));
    first += tail;
    SetEnd(a.line, end);
    Flush();
    table_.Erase(a.line + 1, b.line - a.line);
}

bool EditBuffer::Insert(TextPos at, const TextBlock& block, TextPos* end) {
    const int added = int(block.lines.size()) - 1;
    // Checked before anything changes, so false leaves the buffer as it was.
    if (Count() + std::int64_t(added) > LineTable::Capacity)
        return false;
    if (added == 0) {
        Edit(at.line).insert(std::size_t(at.pos), block.lines[0]);
        *end = {at.line, at.pos + std::int64_t(block.lines[0].size())};
        return true;
    }
    std::wstring& line = Edit(at.line);
    std::wstring tail = line.substr(std::size_t(at.pos));
    const LineEnd last_end = End(at.line);
    line.resize(std::size_t(at.pos));
    line += block.lines[0];
    SetEnd(at.line, block.ends[0]);
    Flush();
    // E.g. "abcd" at pos 2 with block {"X","Y"}: the line becomes "abX" ending in block.ends[0],
    // "Ycd" is inserted with the old end, and *end is {line+1, 1}.
    for (int k = 1; k <= added; ++k) {
        const bool last = k == added;
        std::wstring text = block.lines[std::size_t(k)];
        if (last)
            text += tail;
        table_.Insert(at.line + k, text, last ? last_end : block.ends[std::size_t(k)]);
    }
    *end = {at.line + added, std::int64_t(block.lines.back().size())};
    return true;
}

bool EditBuffer::FitsLineLength(TextPos at, const TextBlock& block, std::int64_t removed_on_line) {
    const std::int64_t length = Length(at.line);
    std::int64_t longest;
    if (block.lines.size() == 1) {
        longest = length - removed_on_line + std::int64_t(block.lines[0].size());
    } else {
        const std::int64_t first = at.pos + std::int64_t(block.lines[0].size());
        const std::int64_t last = std::int64_t(block.lines.back().size()) + length - at.pos - removed_on_line;
        longest = std::max(first, last);
    }
    // E.g. a 70000-character line whose 5 removed characters become 3: longest is 69998, not above
    // length, so it fits.
    return longest <= MaxLineLength || longest <= length;
}
