/*
 * Tests CommandLine, a single line of wide text with a cursor, a length limit and a horizontal
 * scroll offset, and CLPaste, which appends a file name to such a line. Editing cases start from a
 * text and cursor set up by line_with, apply one key action through apply, and compare the
 * resulting text, length and cursor. Scroll tests call scroll_into_view with a text-area width and
 * check that the cursor column and the visible part follow the line.
 */
#include "app/cmdline.h"

#include <gtest/gtest.h>

#include <string>

using qv::CommandLine;

namespace {

// Converts to std::wstring through c_str so that EXPECT_EQ can compare the text with wide literals
// and print both on failure.
std::wstring str(const Westring& s) { return s.c_str(); }

// set_text leaves the cursor at the end of the text, and the loop walks it left to the wanted
// position. A position past the end leaves the cursor where it is, which the ASSERT in the case
// loop catches.
CommandLine line_with(const wchar_t* text, int cursor) {
    CommandLine line;
    line.set_text(text);
    while (line.cursor() > cursor)
        line.left();
    return line;
}

// One value for each editing action the table of cases can apply.
enum class Edit {
    Backspace,
    Delete,
    WordLeft,
    WordRight,
    BriefWordRight,
    DeleteWordLeft,
    DeleteWordRight,
    Home,
    End,
    Left,
    Right
};

// Maps each Edit value onto the matching CommandLine call, so that a case can name its key as
// data.
void apply(CommandLine& line, Edit edit) {
    switch (edit) {
    case Edit::Backspace:
        line.backspace();
        break;
    case Edit::Delete:
        line.delete_char();
        break;
    case Edit::WordLeft:
        line.word_left();
        break;
    case Edit::WordRight:
        // With false, word_right goes to the start of the next word: from 0 in "cp src  dst" to 3.
        line.word_right(false);
        break;
    case Edit::BriefWordRight:
        // With true, it stops at the end of the word: from 2 in "cp src  dst" to 6, after "src".
        line.word_right(true);
        break;
    case Edit::DeleteWordLeft:
        line.delete_word_left();
        break;
    case Edit::DeleteWordRight:
        line.delete_word_right();
        break;
    case Edit::Home:
        line.home();
        break;
    case Edit::End:
        line.end();
        break;
    case Edit::Left:
        line.left();
        break;
    case Edit::Right:
        line.right();
        break;
    }
}

// A named case: starting text and cursor, the action, and the text and cursor expected afterwards.
struct EditCase {
    const char* name;
    const wchar_t* text;
    int cursor;
    Edit edit;
    const wchar_t* expected_text;
    int expected_cursor;
};

// Cursor 8 in "cp src  dst" is on the "d". Word left skips the blanks back to "src" at 3, and
// ctrl-backspace deletes "src  " to leave "cp dst". Actions at either end of the line change
// nothing. In the last case, non-ASCII letters count as word characters: from the end (6), word
// left stops at 4, just after the blank.
TEST(CommandLineEdit, KeysChangeTextAndCursor) {
    const EditCase cases[] = {
        {"backspace in the middle", L"ls -l", 3, Edit::Backspace, L"ls-l", 2},
        {"backspace at the start", L"ls", 0, Edit::Backspace, L"ls", 0},
        {"delete in the middle", L"ls -l", 2, Edit::Delete, L"ls-l", 2},
        {"delete at the end", L"ls", 2, Edit::Delete, L"ls", 2},
        {"word left over blanks", L"cp src  dst", 8, Edit::WordLeft, L"cp src  dst", 3},
        {"word left from a word's middle", L"cp source", 6, Edit::WordLeft, L"cp source", 3},
        {"word left at the start", L"cp", 0, Edit::WordLeft, L"cp", 0},
        {"word right to the next word", L"cp src  dst", 0, Edit::WordRight, L"cp src  dst", 3},
        {"word right from punctuation", L"a.b/c d", 1, Edit::WordRight, L"a.b/c d", 4},
        {"word right at the end", L"cp", 2, Edit::WordRight, L"cp", 2},
        {"brief word right to the word's end", L"cp src  dst", 2, Edit::BriefWordRight, L"cp src  dst", 6},
        {"ctrl-backspace deletes the word before", L"cp src  dst", 8, Edit::DeleteWordLeft, L"cp dst", 3},
        {"ctrl-backspace with trailing blanks", L"echo hello   ", 13, Edit::DeleteWordLeft, L"echo ", 5},
        {"ctrl-backspace at the start", L"ls", 0, Edit::DeleteWordLeft, L"ls", 0},
        {"ctrl-del to the next word", L"cp src  dst", 3, Edit::DeleteWordRight, L"cp dst", 3},
        {"ctrl-del of the last word", L"cp src", 3, Edit::DeleteWordRight, L"cp ", 3},
        {"ctrl-del at the end", L"cp", 2, Edit::DeleteWordRight, L"cp", 2},
        {"ctrl-home", L"make all", 5, Edit::Home, L"make all", 0},
        {"ctrl-end", L"make all", 2, Edit::End, L"make all", 8},
        {"left at the start", L"ab", 0, Edit::Left, L"ab", 0},
        {"right at the end", L"ab", 2, Edit::Right, L"ab", 2},
        {"words of other scripts", L"\u00e9t\u00e9 \u4e2d\u6587", 6, Edit::WordLeft,
         L"\u00e9t\u00e9 \u4e2d\u6587", 4},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLine line = line_with(c.text, c.cursor);
        // Guards line_with: a case whose cursor cannot be reached fails here instead of testing
        // the wrong position.
        ASSERT_EQ(line.cursor(), c.cursor);
        apply(line, c.edit);
        EXPECT_EQ(str(line.text()), c.expected_text);
        // length() must agree with the text after every action, not only the text itself.
        EXPECT_EQ(line.length(), static_cast<int>(std::wstring(c.expected_text).size()));
        EXPECT_EQ(line.cursor(), c.expected_cursor);
    }
}

// "a" goes in at 2, giving "lsa /tmp" with the cursor at 3. " -l" then goes in there and moves the
// cursor by its three characters, to 6.
TEST(CommandLineEdit, InsertsAtTheCursor) {
    CommandLine line = line_with(L"ls /tmp", 2);
    EXPECT_TRUE(line.insert(L'a'));
    EXPECT_TRUE(line.insert(Westring(L" -l")));
    EXPECT_EQ(str(line.text()), L"lsa -l /tmp");
    EXPECT_EQ(line.cursor(), 6);
}

// All MaxLength inserts succeed and leave 511 characters, so MaxLength is 511 and the limit holds
// wherever the cursor is. A refused insert at the start changes neither the text nor the cursor.
TEST(CommandLineEdit, The512thCharacterIsRefused) {
    CommandLine line;
    for (int i = 0; i < CommandLine::MaxLength; ++i)
        ASSERT_TRUE(line.insert(L'x')) << i;
    EXPECT_EQ(line.length(), 511);
    EXPECT_FALSE(line.insert(L'y'));
    line.home();
    EXPECT_FALSE(line.insert(L'y'));
    EXPECT_EQ(line.length(), 511);
    EXPECT_EQ(line.text()[0], L'x');
    EXPECT_EQ(line.cursor(), 0);
}

// 508 + 4 = 512 would pass the limit, so no part of "bcde" goes in; 508 + 3 = 511 fits exactly.
TEST(CommandLineEdit, TextThatWouldOverflowIsRefusedWhole) {
    CommandLine line;
    line.set_text(Westring(String(L'a', 508)));
    EXPECT_FALSE(line.insert(Westring(L"bcde")));
    EXPECT_EQ(line.length(), 508);
    EXPECT_TRUE(line.insert(Westring(L"bcd")));
    EXPECT_EQ(line.length(), 511);
}

// Cursor column inside a text area of `width` cells, after scrolling.
int scrolled_column(CommandLine& line, int width) {
    line.scroll_into_view(width);
    return line.cursor() - line.scroll();
}

// After each of 100 typed characters, the cursor column must stay within 0..59.
TEST(CommandLineScroll, CursorStaysInsideTheTextArea) {
    const int width = 60;
    CommandLine line;
    for (int i = 0; i < 100; ++i) {
        line.insert(static_cast<wchar_t>(L'a' + i % 26));
        int col = scrolled_column(line, width);
        ASSERT_GE(col, 0);
        ASSERT_LE(col, width - 1) << "after " << i + 1 << " characters";
    }
    // Typing at the end keeps the cursor on the last cell.
    EXPECT_EQ(line.scroll(), 100 - (width - 1));
    EXPECT_EQ(str(line.visible_text(width)), str(line.text().mid(41, 60)));
    // Home brings the scroll back to 0, with the cursor on column 0.
    line.home();
    EXPECT_EQ(scrolled_column(line, width), 0);
    EXPECT_EQ(line.scroll(), 0);
}

// 150 characters at width 60 scroll to 91 = 150 - 59, with the cursor on the last cell.
TEST(CommandLineScroll, AScrolledLineKeepsFortyCharactersVisible) {
    const int width = 60;
    CommandLine line;
    line.set_text(Westring(String(L'x', 150)));
    line.scroll_into_view(width);
    ASSERT_EQ(line.scroll(), 91);
    // Deleting back from the end would leave a short tail on screen; the line
    // scrolls back so that 40 characters stay in view.
    for (int i = 0; i < 100; ++i) {
        line.backspace();
        line.scroll_into_view(width);
        // Whenever the line is scrolled at all, at least 40 characters from scroll() to the end
        // must remain on screen.
        if (line.scroll() > 0) {
            ASSERT_GE(line.length() - line.scroll(), 40) << line.length();
        }
    }
    // After 100 backspaces the length is 50 and the scroll is 10, leaving exactly 40 in view. Two
    // more give 48 and 8.
    EXPECT_EQ(line.length(), 50);
    EXPECT_EQ(line.scroll(), 10);
    line.backspace();
    line.backspace();
    line.scroll_into_view(width);
    EXPECT_EQ(line.scroll(), 8);
}

TEST(CommandLineScroll, NarrowAreaStillShowsTheCursor) {
    // The prompt may take half the screen: 40 cells remain for the text.
    CommandLine line;
    // 45 characters at width 40 scroll to 6: the cursor lands on column 39, and the 39 characters
    // before it are visible.
    line.set_text(Westring(String(L'x', 45)));
    EXPECT_EQ(scrolled_column(line, 40), 39);
    EXPECT_EQ(line.visible_text(40).strlen(), 39);
}

// "/tmp/" is appended with no blank after it, so the next name continues the path. The blank
// inside "my file" is escaped with a backslash, and one blank then separates the name. The cursor
// ends at the end of the line.
TEST(CLPaste, QuotesAndSeparatesTheName) {
    CommandLine line;
    line.set_text(L"ls ");
    EXPECT_TRUE(CLPaste(line, L"/tmp/", L'!'));
    EXPECT_TRUE(CLPaste(line, L"my file", L'!'));
    EXPECT_EQ(str(line.text()), L"ls /tmp/my\\ file ");
    EXPECT_EQ(line.cursor(), line.length());
}

// The third argument is the command character; an occurrence of it in the name is doubled. Only
// the first four characters are compared, so the trailing separator is not checked here.
TEST(CLPaste, DoublesTheCommandCharacter) {
    CommandLine line;
    ASSERT_TRUE(CLPaste(line, L"a%b", L'%'));
    EXPECT_EQ(str(line.text()).substr(0, 4), L"a%%b");
}

// Name and blank must fit together: 500 + 11 + 1 = 512 is refused, leaving the line unchanged,
// while 500 + 10 + 1 = 511 is accepted.
TEST(CLPaste, RefusesANameThatMakesTheLineTooLong) {
    CommandLine line;
    line.set_text(Westring(String(L'a', 500)));
    EXPECT_FALSE(CLPaste(line, L"abcdefghijk", L'!'));  // 11 + blank = 512
    EXPECT_EQ(line.length(), 500);
    EXPECT_TRUE(CLPaste(line, L"abcdefghij", L'!'));  // 10 + blank = 511
    EXPECT_EQ(line.length(), 511);
}

}  // namespace
