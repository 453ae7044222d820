/*
 * These tests check which rows go into the scroll-back buffer and in what order. Rows are kept
 * only when they leave the top of the main screen, whether through emulator output, line wrap or
 * the teletype Write path. The buffer can be switched off or capped, and the oldest entries are
 * dropped first. The tests also cover the teletype rules for tabs, backspace, dropped controls and
 * NUL bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/terminal_fixture.h"

namespace {

// Builds "line first" to "line last", both inclusive, each ending in CR LF.
std::string Lines(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i)
        out += "line " + std::to_string(i) + "\r\n";
    return out;
}

// Strips trailing blanks. On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to
// 0, so the whole string is erased.
std::wstring Text(const CellString& line) {
    std::wstring s = line.Text().c_str();
    s.erase(s.find_last_not_of(L' ') + 1);
    return s;
}

using ScrollBackTest = TerminalTest;

TEST_F(ScrollBackTest, LinesScrolledOffTheTopAreKeptInOrder) {
    Attach(0x1E);
    Feed(Lines(1, 30));
    // 30 lines and the empty last row: 6 left the screen.
    ASSERT_EQ(ScrollBack.Count(), 6u);
    EXPECT_EQ(Text(ScrollBack.Line(0)), L"line 1");
    EXPECT_EQ(Text(ScrollBack.Line(5)), L"line 6");
    EXPECT_EQ(ScrollBack.Line(0).length(), 80);
    EXPECT_EQ(ScrollBack.Line(0)[0].attr, 0x1E);
    EXPECT_EQ(Line(0), L"line 7");
}

TEST_F(ScrollBackTest, NothingIsKeptWhenSwitchedOff) {
    ScrollBack.SetEnabled(false);
    Attach();
    Feed(Lines(1, 30));
    con->EndPty();
    con->Write(Lines(1, 30));
    EXPECT_EQ(ScrollBack.Count(), 0u);
}

TEST_F(ScrollBackTest, TheOldestLinesGoBeyondTheLimit) {
    ScrollBack.SetLimit(3);
    Attach();
    Feed(Lines(1, 1000));
    ASSERT_EQ(ScrollBack.Count(), 3u);
    EXPECT_EQ(Text(ScrollBack.Line(0)), L"line 974");
    EXPECT_EQ(Text(ScrollBack.Line(2)), L"line 976");
}

// Only rows that leave the screen: not the alternate screen's, not those of
// a region below the top row.
TEST_F(ScrollBackTest, OnlyRowsLeavingTheScreenAreKept) {
    Attach();
    // Lines that scroll on the alternate screen are never kept, even though 40 lines overflow it.
    Feed("\x1b[?1049h" + Lines(1, 40) + "\x1b[?1049l");
    EXPECT_EQ(ScrollBack.Count(), 0u);
    // The region covers rows 5–10 (1-based). It does not start at the top row, so rows scrolled
    // out of it are discarded.
    Feed("\x1b[5;10r\x1b[10;1H" + Lines(1, 40));
    EXPECT_EQ(ScrollBack.Count(), 0u);
    // This region starts at the top row. With the cursor on its bottom row, each of the three line
    // feeds scrolls one row off the screen.
    Feed("\x1b[1;10r\x1b[10;1H" + Lines(1, 3));
    ASSERT_EQ(ScrollBack.Count(), 3u);
}

TEST_F(ScrollBackTest, WrappedLinesFeedTheScrollBack) {
    Attach();
    // 240 characters fill three rows starting at the last row. Only the two wraps between them
    // scroll, because the third row ends full without a further character to force a wrap.
    Feed("\x1b[25;1H" + std::string(80 * 3, 'w'));
    EXPECT_EQ(ScrollBack.Count(), 2u);
    EXPECT_EQ(Line(24), std::wstring(80, L'w'));
}

// GetConsoleLine copies the whole 80-cell row. AddScrollBackLine stores that same row. Asking
// RemoveNewest for more lines than are stored empties the buffer.
TEST_F(ScrollBackTest, GetConsoleLineAndAddScrollBackLine) {
    con->PutStringAt(0, 3, L"row three", 0x1F);
    CellString line;
    GetConsoleLine(line, 3);
    EXPECT_EQ(line.length(), 80);
    EXPECT_EQ(Text(line), L"row three");
    AddScrollBackLine(3);
    ASSERT_EQ(ScrollBack.Count(), 1u);
    EXPECT_EQ(ScrollBack.Line(0), line);
    ScrollBack.RemoveNewest(5);
    EXPECT_EQ(ScrollBack.Count(), 0u);
}

// ---- The teletype path: Write without a pseudo-terminal.

TEST_F(ScrollBackTest, TeletypeMovesLikeATeletype) {
    con->SetAttr(0x1E);
    // Traced: the tab moves 'c' to column 8. "xyz" leaves the cursor at 3, two backspaces bring it
    // to 1, 'Q' overwrites 'y', and '!' overwrites 'z'. A bare LF also returns to column 0.
    con->Write("ab\tc\r\nxyz\b\bQ\x01\x7f\xc2\x85!\n\xe2\x94\x80");
    EXPECT_EQ(Line(0), L"ab      c");
    EXPECT_EQ(Line(1), L"xQ!");  // the dropped controls move nothing
    EXPECT_EQ(Line(2), L"\u2500");
    EXPECT_EQ(display.AttrAt(0, 0), 0x1E);
    int x, y;
    con->GetCursorPos(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

TEST_F(ScrollBackTest, TeletypeWrapsAndScrollsIntoTheScrollBack) {
    con->SetCursorPos(0, 24);
    // 80 'a's fill the last row and the 81st wraps, scrolling once. The following "\n" scrolls a
    // second time.
    con->Write(std::string(85, 'a'));
    EXPECT_EQ(Line(23), std::wstring(80, L'a'));
    EXPECT_EQ(Line(24), L"aaaaa");
    con->Write("\nend");
    EXPECT_EQ(Line(24), L"end");
    EXPECT_EQ(ScrollBack.Count(), 2u);
}

TEST_F(ScrollBackTest, TeletypeTakesNulBytesAsOutput) {
    // The std::string carries the NUL into Write, which takes it as a byte of output. It produces
    // no visible cell, so 'b' follows 'a' directly.
    con->Write(std::string("a\0b", 3));
    EXPECT_EQ(Line(0), L"ab");
}

}  // namespace
