// Cursor movement of the editor.
#include <algorithm>

#include "editor/edit_columns.h"
#include "editor/editor.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/wordchars.h"

void QVEditor::MoveToPos(std::int64_t pos, int line) {
    line = std::clamp(line, 0, buf.Count() - 1);
    const int old_top = topLine;
    if (line < topLine)
        topLine = line;
    else if (line >= topLine + Height())
        topLine = line - Height() + 1;
    cursorRow = line - topLine;
    cursorPos = std::clamp<std::int64_t>(pos, 0, buf.Length(line));
    if (topLine != old_top)
        redrawAll = true;
}

void QVEditor::CursorUp() {
    if (CurLine() == 0)
        return;
    // The column is taken on the first vertical move only, so crossing a short line and coming
    // back lands on the original column.
    if (wantedCol < 0)
        wantedCol = calc_col(CurText(), cursorPos);
    // On the top row the window scrolls one line instead; the cursor stays on row 0.
    if (cursorRow == 0) {
        --topLine;
        redrawAll = true;
    } else {
        --cursorRow;
    }
    int col = wantedCol;
    cursorPos = calc_pos(CurText(), col, 0);
}

void QVEditor::CursorDown() {
    if (CurLine() + 1 >= buf.Count())
        return;
    if (wantedCol < 0)
        wantedCol = calc_col(CurText(), cursorPos);
    // On the bottom row the window scrolls one line, with AdvanceTopState called before topLine
    // changes.
    if (cursorRow == Height() - 1) {
        AdvanceTopState();
        ++topLine;
        redrawAll = true;
    } else {
        ++cursorRow;
    }
    int col = wantedCol;
    cursorPos = calc_pos(CurText(), col, 0);
}

void QVEditor::CursorLeft() {
    if (cursorPos > 0) {
        --cursorPos;
    } else if (CurLine() > 0) {
        MoveToPos(0, CurLine() - 1);
        cursorPos = buf.Length(CurLine());
    }
}

void QVEditor::CursorRight() {
    // At the end of a line the cursor wraps to the start of the next one; on the last line nothing
    // happens.
    if (cursorPos < std::int64_t(CurText().size()))
        ++cursorPos;
    else if (CurLine() + 1 < buf.Count())
        MoveToPos(0, CurLine() + 1);
}

void QVEditor::WordLeft() {
    const std::wstring& text = CurText();
    std::int64_t p = cursorPos;
    if (p == 0) {
        CursorLeft();
        return;
    }
    // The scan skips non-word characters and then a word. In "foo  bar" with the cursor at 5, the
    // first loop stops at 3 and the second at 0.
    while (p > 0 && !iswordchar(text[std::size_t(p - 1)]))
        --p;
    while (p > 0 && iswordchar(text[std::size_t(p - 1)]))
        --p;
    cursorPos = p;
}

void QVEditor::WordRightKey() {
    const std::wstring& text = CurText();
    // At the end of a line, Brief mode stays put and otherwise the cursor wraps to the next line.
    // Elsewhere, WordRight returns how far to advance over the rest of the line.
    if (cursorPos >= std::int64_t(text.size())) {
        if (!config.BriefWordRight)
            CursorRight();
        return;
    }
    cursorPos += WordRight(text.c_str() + cursorPos, int(std::int64_t(text.size()) - cursorPos),
                           config.BriefWordRight);
}

void QVEditor::PageUp() {
    if (topLine == 0) {
        MoveToPos(0, 0);
        return;
    }
    const int col = calc_col(CurText(), cursorPos);
    // The page is Height - 4 lines, or 1 on tiny windows, and cursorRow is kept. With Height 24
    // and topLine 30, topLine becomes 10.
    topLine = std::max(0, topLine - (Height() - 4 > 0 ? Height() - 4 : 1));
    int c = wantedCol >= 0 ? wantedCol : col;
    wantedCol = c;
    cursorPos = calc_pos(CurText(), c, 0);
    redrawAll = true;
}

void QVEditor::PageDown() {
    const int step = Height() - 4 > 0 ? Height() - 4 : 1;
    // If the cursor's line one page down would pass the last line, the cursor goes to the end of
    // the text instead.
    if (topLine + step + cursorRow >= buf.Count()) {
        MoveToPos(buf.Length(buf.Count() - 1), buf.Count() - 1);
        return;
    }
    const int col = calc_col(CurText(), cursorPos);
    topLine += step;
    int c = wantedCol >= 0 ? wantedCol : col;
    wantedCol = c;
    cursorPos = calc_pos(CurText(), c, 0);
    redrawAll = true;
}

void QVEditor::MarkWord() {
    const std::wstring& text = CurText();
    std::int64_t p = cursorPos;
    // A cursor just after a word, on a non-word character or at the line end, steps back one so
    // that word is marked.
    if ((p >= std::int64_t(text.size()) || !iswordchar(text[std::size_t(p)])) && p > 0 &&
        iswordchar(text[std::size_t(p - 1)]))
        --p;
    if (p >= std::int64_t(text.size()) || !iswordchar(text[std::size_t(p)]))
        return;
    std::int64_t start = p, end = p;
    while (start > 0 && iswordchar(text[std::size_t(start - 1)]))
        --start;
    while (end < std::int64_t(text.size()) && iswordchar(text[std::size_t(end)]))
        ++end;
    // The anchor goes to the word's end and the cursor to its start.
    anchor = {CurLine(), end};
    selecting = true;
    cursorPos = start;
    redrawAll = true;
}

void QVEditor::MatchBracket() {
    // The character under the cursor must be one of these brackets. The scan runs forward from an
    // opener and backward from a closer, across lines, counting nested copies of the same bracket;
    // with no partner, the cursor stays.
    static const std::wstring opening = L"([{<", closing = L")]}>";
    const std::wstring& here = CurText();
    if (cursorPos >= std::int64_t(here.size()))
        return;
    const wchar_t c = here[std::size_t(cursorPos)];
    const std::size_t open_at = opening.find(c), close_at = closing.find(c);
    if (open_at == std::wstring::npos && close_at == std::wstring::npos)
        return;
    const bool forwards = open_at != std::wstring::npos;
    const wchar_t partner = forwards ? closing[open_at] : opening[close_at];
    int line = CurLine();
    std::int64_t pos = cursorPos;
    int depth = 0;
    std::wstring text = here;
    for (;;) {
        if (forwards) {
            ++pos;
            // Empty lines are skipped going forward; leaving the last line ends the scan without
            // moving.
            while (pos >= std::int64_t(text.size())) {
                if (++line >= buf.Count())
                    return;
                text = buf.Peek(line);
                pos = 0;
                if (!text.empty())
                    break;
            }
        } else {
            --pos;
            // Going backward, an empty line gives pos -1, so the loop moves on to the line before.
            while (pos < 0) {
                if (--line < 0)
                    return;
                text = buf.Peek(line);
                pos = std::int64_t(text.size()) - 1;
            }
        }
        const wchar_t t = text[std::size_t(pos)];
        if (t == c)
            ++depth;
        else if (t == partner && depth-- == 0) {
            MoveToPos(pos, line);
            return;
        }
    }
}

void QVEditor::GotoLine() {
    int number = CurLine() + 1;
    const std::string last = std::to_string(buf.Count());
    // The field takes every digit of the last line's number.
    const int digits = std::max(6, int(last.size()));
    // The dialog repeats until the number lies from 1 to the line count or is cancelled.
    for (;;) {
        Dialog box(-1, -3, 21 + digits, 6, config.Colours[qv::MessagesColour]);
        box.AddStaticText(1, 0, L"Line to go to:");
        box.AddIntField(16, 0, 1, number, digits);
        box.AddStaticText(1, 2, Westring(L"1-") + Westring(last.c_str()));
        box.AddOkCancel(-1, 3, 1);
        if (box.Process() != qv::DialogEnter) {
            redrawAll = true;
            return;
        }
        if (number >= 1 && number <= buf.Count())
            break;
    }
    buf.Line(number - 1);
    topLine = number <= 5 ? 0 : number - 6;
    cursorRow = number - 1 - topLine;
    cursorPos = 0;
    redrawAll = true;
}
