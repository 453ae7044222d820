// Changing the text: every edit replaces a range with new text through
// Change, which records it for undo and moves the bookmarks.
#include <algorithm>

#include "editor/edit_columns.h"
#include "editor/editor.h"
#include "tui/config.h"
#include "tui/wordchars.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::size_t LeadingBlanks(const std::wstring& text) {
    std::size_t n = 0;
    while (n < text.size() && IsBlank(text[n]))
        ++n;
    return n;
}

// Where p ends up after the text from start to removed_end was replaced by
// text ending at inserted_end; a place inside the removed text goes to
// its start.
TextPos Shifted(TextPos p, TextPos start, TextPos removed_end, TextPos inserted_end) {
    if (p < start)
        return p;
    if (p < removed_end)
        return start;
    if (p.line == removed_end.line)
        return {inserted_end.line, inserted_end.pos + (p.pos - removed_end.pos)};
    return {p.line + (inserted_end.line - removed_end.line), p.pos};
}

TextPos EndOf(TextPos start, const TextBlock& block) {
    // A one-line block ends on the start line, further right by its length. For example, "ab" at
    // (3,4) ends at (3,6), while "ab","c" ends at (4,1).
    if (block.lines.size() == 1)
        return {start.line, start.pos + std::int64_t(block.lines[0].size())};
    return {start.line + int(block.lines.size()) - 1, std::int64_t(block.lines.back().size())};
}

}  // namespace

bool QVEditor::Change(TextPos from, TextPos to, const TextBlock& text, TextPos cursor_after,
                      bool keep_cursor) {
    UndoItem item;
    item.before = Cursor();
    // The removed text is extracted before it goes, so undo can put it back.
    item.removed = buf.Extract(from, to);
    buf.Remove(from, to);
    TextPos end;
    // If the insert fails, the removed text is put back and no undo item is kept, so buffer and
    // stacks stay as before.
    if (!buf.Insert(from, text, &end)) {
        TextPos back;
        buf.Insert(from, item.removed, &back);
        Message(L"No room for more lines");
        return false;
    }
    item.insertedStart = from;
    item.insertedEnd = end;
    AdjustBookmarks(from, item.removed, end);
    modified = true;
    selecting = false;
    if (keep_cursor)
        MoveToPos(cursor_after.pos, cursor_after.line);
    else
        MoveToPos(end.pos, end.line);
    // The cursor before and after the change is stored because Undo first checks that the cursor
    // stands at item.after.
    item.after = Cursor();
    StoreUndoItem(std::move(item));
    // Rows above the first changed line show what they showed, also when
    // lines came or went below it.
    const int first_row = std::min(from.line, CurLine()) - topLine;
    // A change starting above the top row repaints everything. Otherwise redrawFrom keeps the
    // smallest pending row, so several changes before one repaint all show.
    if (first_row < 0)
        redrawAll = true;
    else
        redrawFrom = redrawFrom < 0 ? first_row : std::min(redrawFrom, first_row);
    return true;
}

void QVEditor::AdjustBookmarks(TextPos start, const TextBlock& removed, TextPos inserted_end) {
    const TextPos removed_end = EndOf(start, removed);
    for (Bookmark& mark : bookmarks)
        if (mark.line >= 0)
            mark = Shifted(mark, start, removed_end, inserted_end);
}

void QVEditor::StoreUndoItem(UndoItem item) {
    undoStack.Push(std::move(item));
    // A new change empties the redo stack, so redo only replays what was just undone.
    redoStack.Clear();
}

bool QVEditor::Undo(const UndoItem& item, UndoItem& redo) {
    // When the cursor is elsewhere, the first press only moves it to where the change left it and
    // returns false. The item stays on the stack and the next press undoes it.
    if (Cursor() != item.after) {
        MoveToPos(item.after.pos, item.after.line);
        return false;
    }
    redo.removed = buf.Extract(item.insertedStart, item.insertedEnd);
    buf.Remove(item.insertedStart, item.insertedEnd);
    TextPos end;
    // The recorded removed text replaces what was inserted. If it will not fit, the inserted text
    // is put back.
    if (!buf.Insert(item.insertedStart, item.removed, &end)) {
        buf.Insert(item.insertedStart, redo.removed, &end);
        Message(L"No room for more lines");
        return false;
    }
    redo.insertedStart = item.insertedStart;
    redo.insertedEnd = end;
    // The redo item mirrors the undone one: its before and after cursors are swapped.
    redo.before = item.after;
    redo.after = item.before;
    redo.flags = item.flags;
    AdjustBookmarks(item.insertedStart, redo.removed, end);
    MoveToPos(item.before.pos, item.before.line);
    redrawAll = true;
    return true;
}

void QVEditor::UndoKey(bool redo) {
    TUndoStack& from = redo ? redoStack : undoStack;
    TUndoStack& to = redo ? undoStack : redoStack;
    UndoItem item, reverse;
    // Top returns a negative value when the stack is empty.
    if (from.Top(item) < 0)
        return;
    selecting = false;
    if (!Undo(item, reverse))
        return;
    // The item moves between the stacks only when Undo applied it. Undoing or redoing always
    // counts as a modification, even back to the saved text.
    from.Discard();
    to.Push(std::move(reverse));
    modified = true;
}

// ---- Typing and deleting.

void QVEditor::TypeChar(wchar_t c) {
    stickySelect = false;
    const TextPos at = Cursor();
    const SELECTION s = Selection();
    if (s.active) {
        const TextPos start{s.startLine, s.startPos};
        // A typed character replaces an active selection, if the result fits the line-length
        // limit.
        if (!buf.FitsLineLength(start, TextBlock::Of(std::wstring(1, c))))
            return;
        Change(start, {s.endLine, s.endPos}, TextBlock::Of(std::wstring(1, c)), {}, false);
        return;
    }
    const std::int64_t length = buf.Length(at.line);
    // Overstrike replaces the character under the cursor only before the line's end; at the end it
    // inserts, which is refused on a full line.
    const bool over = config.OverStrike && at.pos < length;
    if (!over && length >= EditBuffer::MaxLineLength)
        return;
    Change(at, {at.line, at.pos + (over ? 1 : 0)}, TextBlock::Of(std::wstring(1, c)), {}, false);
}

bool QVEditor::DeleteSelection() {
    const SELECTION s = Selection();
    // The return value tells callers that a selection was deleted, so they skip their own
    // deletion.
    if (!s.active)
        return false;
    Change({s.startLine, s.startPos}, {s.endLine, s.endPos}, TextBlock(), {}, false);
    return true;
}

void QVEditor::DeleteChar(bool backspace) {
    if (DeleteSelection())
        return;
    TextPos at = Cursor();
    if (backspace) {
        if (at.pos == 0 && at.line == 0)
            return;
        // Backspace at a line's start steps to the end of the line above, so the delete below
        // removes that line end and joins the lines.
        at = at.pos > 0 ? TextPos{at.line, at.pos - 1} : TextPos{at.line - 1, buf.Length(at.line - 1)};
    }
    TextPos to{at.line, at.pos + 1};
    // At the end of a line the line end is removed; at the end of the last line there is nothing
    // to delete.
    if (at.pos >= buf.Length(at.line)) {
        if (at.line + 1 >= buf.Count())
            return;
        to = {at.line + 1, 0};
    }
    Change(at, to, TextBlock(), {}, false);
}

void QVEditor::DeleteWord(bool left) {
    if (!left && DeleteSelection())
        return;
    const std::wstring& text = CurText();
    const TextPos at = Cursor();
    // Going left, blanks and other non-word characters are skipped first, then the word. For
    // example, "foo  " with the cursor at 5 loses all five characters. A selection is not deleted
    // first here.
    if (left) {
        std::int64_t p = at.pos;
        while (p > 0 && !iswordchar(text[std::size_t(p - 1)]))
            --p;
        while (p > 0 && iswordchar(text[std::size_t(p - 1)]))
            --p;
        if (p < at.pos)
            Change({at.line, p}, at, TextBlock(), {}, false);
        return;
    }
    // At the line's end a right word delete joins the next line, as Delete does.
    if (at.pos >= std::int64_t(text.size())) {
        DeleteChar(false);
        return;
    }
    const int n =
        WordRight(text.c_str() + at.pos, int(std::int64_t(text.size()) - at.pos), config.BriefWordRight);
    Change(at, {at.line, at.pos + n}, TextBlock(), {}, false);
}

Westring QVEditor::CalcIndentPos(int line, std::int64_t cursor_pos) {
    const std::wstring text = buf.Peek(line);
    const std::size_t lead = LeadingBlanks(text);
    // A line with text and the cursor past its leading blanks keeps its own indent. Otherwise the
    // nearest line above with text gives it, and blank lines are skipped.
    if (lead < text.size() && std::int64_t(lead) < cursor_pos)
        return Westring::FromChars(text.c_str(), int(lead));
    for (int i = line - 1; i >= 0; --i) {
        const std::wstring above = buf.Peek(i);
        const std::size_t n = LeadingBlanks(above);
        if (n < above.size())
            return Westring::FromChars(above.c_str(), int(n));
    }
    return Westring();
}

void QVEditor::BreakLine(bool auto_indent) {
    DeleteSelection();
    const TextPos at = Cursor();
    const std::wstring& text = CurText();
    const Westring indent = auto_indent && config.AutoIndent ? CalcIndentPos(at.line, at.pos) : Westring();
    std::int64_t skip = at.pos;
    // With auto-indent, blanks after the cursor are dropped, so the new line starts with the
    // indent alone and not indent plus the old blanks.
    if (auto_indent && config.AutoIndent)
        while (skip < std::int64_t(text.size()) && IsBlank(text[std::size_t(skip)]))
            ++skip;
    TextBlock block;
    block.lines = {std::wstring(), std::wstring(indent.c_str())};
    block.ends = {format.lineEnd};
    if (Change(at, {at.line, skip}, block, {}, false))
        wantedCol = calc_col(CurText(), cursorPos);
}

void QVEditor::InsertLineAbove() {
    const int line = CurLine();
    const Westring indent =
        config.AutoIndent ? CalcIndentPos(line - 1 >= 0 ? line - 1 : 0, INT64_MAX) : Westring();
    TextBlock block;
    block.lines = {std::wstring(indent.c_str()), std::wstring()};
    block.ends = {format.lineEnd};
    const std::int64_t indent_length = indent.strlen();
    // The indent line and a line end go in at column 0, pushing the current line down; the cursor
    // stays on the new line after the indent.
    Change({line, 0}, {line, 0}, block, {line, indent_length}, true);
}

void QVEditor::DuplicateLine() {
    const int line = CurLine();
    const LineEnd end = buf.End(line);
    // The copy follows the line's own end and takes over what came after
    // it, so a last line without a line end stays without one.
    TextBlock block;
    block.lines = {std::wstring(), CurText()};
    block.ends = {end == LineEnd::None ? format.lineEnd : end};
    const std::int64_t length = buf.Length(line);
    // Inserting at the line's end with keep_cursor leaves the cursor on the original line.
    Change({line, length}, {line, length}, block, Cursor(), true);
}

void QVEditor::DeleteLine() {
    const int line = CurLine();
    // A line with one below is removed together with its line end. A last line takes the line end
    // before it, and the cursor goes to the start of the line above. A lone line is only emptied.
    if (line + 1 < buf.Count())
        Change({line, 0}, {line + 1, 0}, TextBlock(), {line, 0}, true);
    else if (line > 0)
        Change({line - 1, buf.Length(line - 1)}, {line, buf.Length(line)}, TextBlock(), {line - 1, 0}, true);
    else
        Change({line, 0}, {line, buf.Length(line)}, TextBlock(), {line, 0}, true);
}

void QVEditor::CopyFromAbove(bool rest) {
    const int line = CurLine();
    if (line == 0)
        return;
    const std::wstring above = buf.Peek(line - 1);
    int col = calc_col(CurText(), cursorPos);
    // The character copied is the one at the same display column in the line above; nothing is
    // copied when that line is shorter than the column.
    const std::int64_t from = calc_pos(above, col, 0);
    if (from >= std::int64_t(above.size()))
        return;
    const std::wstring text = rest ? above.substr(std::size_t(from)) : above.substr(std::size_t(from), 1);
    // Nothing is copied when the line would grow past MaxLineLength.
    if (buf.Length(line) + std::int64_t(text.size()) > EditBuffer::MaxLineLength)
        return;
    Change(Cursor(), Cursor(), TextBlock::Of(text), {}, false);
}

void QVEditor::IndentLines(int delta) {
    const SELECTION s = Selection();
    int first = CurLine(), last = CurLine();
    if (s.active) {
        first = s.startLine;
        // A selection ending at column 0 of a later line leaves that line unindented.
        last = s.endPos == 0 && s.endLine > s.startLine ? s.endLine - 1 : s.endLine;
    }
    TextBlock block = buf.Extract({first, 0}, {last, buf.Length(last)});
    bool changed = false;
    for (std::wstring& text : block.lines) {
        // Each line with text gets its leading blanks rewritten as spaces, to the old width plus
        // delta. For example, "  x" with delta 4 becomes six spaces then "x". With delta -4 the
        // width would be -2, so the line is left as it is.
        const std::size_t lead = LeadingBlanks(text);
        if (lead == text.size())
            continue;
        const int width = calc_col(text, std::int64_t(lead)) + delta;
        if (width < 0)
            continue;
        text = std::wstring(std::size_t(width), L' ') + text.substr(lead);
        changed = true;
    }
    if (!changed)
        return;
    // All lines are replaced in one Change, so a single undo step takes the whole indent back.
    Change({first, 0}, {last, buf.Length(last)}, block, {CurLine(), 0}, true);
    if (s.active) {
        // The same lines stay selected, ready for the next step.
        selecting = true;
        const TextPos a{s.startLine, 0};
        // The end stays at column 0 when it was there; otherwise it moves to the line's new end,
        // since the lengths changed.
        const TextPos b{s.endLine, s.endPos == 0 ? 0 : buf.Length(s.endLine)};
        anchor = s.cursorAtEnd ? a : b;
        MoveToPos(s.cursorAtEnd ? b.pos : a.pos, s.cursorAtEnd ? b.line : a.line);
        redrawAll = true;
    }
}

void QVEditor::clear_selection() {
    // A full repaint is needed only when a selection was on screen.
    if (selecting)
        redrawAll = true;
    selecting = false;
}

TextBlock QVEditor::GetSelectedText() const {
    const SELECTION s = Selection();
    if (!s.active)
        return TextBlock();
    // Extract is not const, so the const method casts it away to read the selected text.
    return const_cast<EditBuffer&>(buf).Extract({s.startLine, s.startPos}, {s.endLine, s.endPos});
}
