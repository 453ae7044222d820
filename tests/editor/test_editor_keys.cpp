// The editor's keys on the headless display: each case edits a file,
// saves and leaves with Shift-F10, and compares the bytes on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "viewer/view_codepage.h"

namespace {

using EditorKeys = EditorTest;

struct KeyCase {
    const char* name;
    std::string before;
    std::vector<int> keys;
    std::string after;
};

// The options are set before any case runs because the cases depend on them: auto-indent on, an
// indent of 4 columns (Alt-Left takes "      a" to "  a"), tabs of 8, insert mode rather than
// overstrike, and Ctrl-Right stopping at word starts, so two presses in "one two three" land
// before "three".
TEST_F(EditorKeys, EditingKeys) {
    config.AutoIndent = true;
    config.IndentWidth = 4;
    config.TabWidth = 8;
    config.OverStrike = false;
    config.BriefWordRight = false;
    // Notes on some cases: the line paste selects "12\n34\n56", goes to the file's end and steps
    // left before "y", and X lands after the pasted "56". In the bookmark case, mark 3 is set on
    // "c", two Enters at the top push it down to the fifth line, and Ctrl-3 still finds it. A
    // single undo takes back only the last typed character.
    const KeyCase cases[] = {
        {"typing", "ab\n", {kbRight, 'X'}, "aXb\n"},
        {"right at the line end goes down", "ab\ncd", {kbEnd, kbRight, 'X'}, "ab\nXcd"},
        {"left at the start goes up", "ab\ncd", {kbDown, kbLeft, 'X'}, "abX\ncd"},
        {"left at the very start does nothing", "ab", {kbLeft, 'X'}, "Xab"},
        {"word right", "one two three", {kbCtrlRight, kbCtrlRight, 'X'}, "one two Xthree"},
        {"word left", "one two three", {kbEnd, kbCtrlLeft, 'X'}, "one two Xthree"},
        {"backspace joins lines", "ab\ncd\n", {kbDown, kbBackspace}, "abcd\n"},
        {"delete at the end joins lines", "ab\r\ncd\n", {kbEnd, kbDel}, "abcd\n"},
        {"ctrl-backspace deletes a word", "one two", {kbEnd, kbCtrlBackspace}, "one "},
        {"ctrl-y deletes the line", "a\nb\nc\n", {kbDown, kbCtrlY}, "a\nc\n"},
        {"ctrl-d duplicates the line", "a\nb", {kbDown, kbCtrlD}, "a\nb\nb"},
        {"enter keeps the line end of the line", "ab\r\ncd\r\n", {kbRight, kbEnter}, "a\r\nb\r\ncd\r\n"},
        {"auto-indent copies tabs", "\tif\n", {kbEnd, kbEnter, 'x'}, "\tif\n\tx\n"},
        {"auto-indent from the nearest text above", "  a\n\n", {kbDown, kbEnter, 'x'}, "  a\n\n  x\n"},
        {"shift-right selects, typing replaces", "abcd", {kbShiftRight, kbShiftRight, 'X'}, "Xcd"},
        {"sticky selection", "abcd", {kbAltS, kbRight, kbRight, kbDel}, "cd"},
        {"select all and delete", "a\nb\nc", {kbCtrlA, kbDel}, ""},
        {"cut and paste",
         "one two",
         {kbShiftRight, kbShiftRight, kbShiftRight, kbCtrlX, kbEnd, kbCtrlV},
         " twoone"},
        {"pasting lines leaves the cursor before the rest of the line",
         "12\n34\n56\nxy",
         {kbShiftDown, kbShiftDown, kbShiftRight, kbShiftRight, kbCtrlC, kbCtrlPgDn, kbLeft, kbCtrlV, 'X'},
         "12\n34\n56\nx12\n34\n56Xy"},
        {"indent exactly the selected lines",
         "a\nb\nc\nd\n",
         {kbShiftDown, kbShiftDown, kbShiftDown, kbAltRight},
         "    a\n    b\n    c\nd\n"},
        {"unindent", "      a\n", {kbAltLeft}, "  a\n"},
        {"bracket match across lines", "(a [b]\n(c) d)\n", {kbAltM, 'X'}, "(a [b]\n(c) dX)\n"},
        {"overstrike", "abc", {kbIns, 'X', kbIns}, "Xbc"},
        {"ctrl-q types a control character",
         "a",
         {kbCtrlQ, kbCtrlA},
         "\x01"
         "a"},
        {"grey keys type", "", {kbGreyPlus, kbGreyStar}, "+*"},
        {"undo", "abc", {'X', 'Y', kbAltBackspace}, "Xabc"},
        {"undo then redo", "abc", {'X', kbAltBackspace, kbAltShiftBackspace}, "Xabc"},
        {"undo away from the change first moves there",
         "abc\ndef",
         {'X', kbDown, kbAltBackspace, 'Y'},
         "XYabc\ndef"},
        {"bookmarks follow inserted lines",
         "a\nb\nc\n",
         {kbDown, kbDown, kbCtrlShiftDigit | 3, kbCtrlPgUp, kbEnter, kbEnter, kbCtrlPgUp, kbCtrlDigit | 3,
          'X'},
         "\n\na\nb\nXc\n"},
    };
    // Each case edits its own file in a fresh EditWith session, so no undo, selection or cursor
    // carries from one case to the next.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditWith(c.before, c.keys), c.after);
    }
}

// 1002 typed characters, then as many undos: only the newest 1000 come back, so 1002 - 1000 = 2
// characters are left.
TEST_F(EditorKeys, TheOldestOfMoreThanAThousandEditsCannotBeUndone) {
    std::vector<int> keys(1002, 'x');
    keys.insert(keys.end(), 1002, kbAltBackspace);
    EXPECT_EQ(EditWith("", keys), "xx");
}

// The line number field holds as many digits as the last line's number
// has, so a line past 999,999 can be reached.
TEST_F(EditorKeys, GoToLineTakesEveryDigitOfTheLastLine) {
    std::string text;
    for (int i = 1; i <= 1000001; ++i)
        text += i == 1000000 ? "target\n" : "\n";
    EXPECT_EQ(EditWith(text, {kbAltL, '1', '0', '0', '0', '0', '0', '0', kbEnter, 'X'}).substr(999999, 8),
              "Xtarget\n");
}

// Rows above the change are not painted again: a mark written into them
// while the editor waits survives the key, and the rows from the cursor
// down show the text after it.
TEST_F(EditorKeys, AChangeRepaintsOnlyItsLineAndThoseBelow) {
    // Forty lines overfill the 23 text rows, so there are lines below the screen to scroll up into
    // the bottom row.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = dir.Write("file.txt", text);
    Program([&] { edit(Westring(path.c_str())); });
    Press({kbDown, kbDown, kbDown, kbDown, kbDown});
    const int cursor_row = 6, last_row = 23;
    // The steps run one after another in the same session: X is typed, Enter splits the line after
    // it, and Backspace joins the two again.
    const struct {
        int key;
        std::vector<std::wstring> rows;  // from the cursor's row down
    } steps[] = {
        {'X', {L"Xline 5", L"line 6"}},
        {kbEnter, {L"X", L"line 5", L"line 6"}},
        {kbBackspace, {L"Xline 5", L"line 6", L"line 7"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rows.front().c_str());
        // Every text row is overwritten with '@' before the key, so any row the editor paints
        // again no longer reads as all '@'.
        for (int y = 1; y <= last_row; ++y)
            con->FillCell(0, y, 80, ScreenCell(L'@', 7));
        Press({step.key});
        for (int y = 1; y < cursor_row; ++y)
            EXPECT_EQ(Row(y), std::wstring(80, L'@')) << "row " << y;
        // Only the first 20 columns are compared, with the expected text padded by spaces to that
        // width.
        for (std::size_t i = 0; i < step.rows.size(); ++i)
            EXPECT_EQ(Row(cursor_row + int(i)).substr(0, 20),
                      (step.rows[i] + std::wstring(20, L' ')).substr(0, 20));
        EXPECT_EQ(Row(last_row).substr(0, 7), step.key == kbEnter ? L"line 21" : L"line 22");
    }
    Finish({kbEsc, 'd'});
}

// Alt-T and Alt-C step through the viewer's translation list; the bytes
// of the file stay what they were, only their characters change.
TEST_F(EditorKeys, TranslationCodePagesStepThroughTheViewersList) {
    // The list holds 850 and then 1252. Both positions are reset so the stepping starts at the
    // list's first entry. The byte 0xE9 reads as U+00DA in CP850 and as U+00E9 in CP1252.
    config.TranslateCP = "850,1252";
    viewCP = viewCPPos = 0;
    const std::string path = dir.Write("file.txt", "caf\xe9\n\x01\n");
    Program([&] { edit(Westring(path.c_str())); });
    Press({kbAltC});  // the list dialog: 8-bit text, the list's first entry
    Press({kbEnter});
    EXPECT_NE(Row(0).find(L"CP850"), std::wstring::npos) << Row(0).c_str();
    EXPECT_EQ(Row(1).substr(0, 4), L"caf\u00da");
    Press({kbAltT});
    EXPECT_NE(Row(0).find(L"CP1252"), std::wstring::npos) << Row(0).c_str();
    EXPECT_EQ(Row(1).substr(0, 4), L"caf\u00e9");
    Press({kbAltT});  // past the end of the list: no translation
    EXPECT_EQ(Row(1).substr(0, 4), L"caf\u00e9");
    // One more Alt-T after the untranslated step starts the list over at CP850.
    Press({kbAltT});
    EXPECT_NE(Row(0).find(L"CP850"), std::wstring::npos) << Row(0).c_str();
    Finish({kbShiftF10});
    // Shift-F10 saved the file, yet the bytes are unchanged, because only the characters on screen
    // changed.
    EXPECT_EQ(read_file(path), "caf\xe9\n\x01\n");
}

// Two Rights put the cursor on the tab, which is column 3 and character 9 (hex 09). The tab fills
// columns 3 to 8, so "c" shows at column 9.
TEST_F(EditorKeys, TheStatusLineShowsLineColumnAndCharacter) {
    const std::string path = dir.Write("file.txt", "ab\tc\n");
    Program([&] { edit(Westring(path.c_str())); });
    Press({kbRight, kbRight});
    EXPECT_NE(Row(0).find(L"Line 1     Col 3    "), std::wstring::npos) << Row(0).c_str();
    EXPECT_NE(Row(0).find(L"  9 x09"), std::wstring::npos);
    EXPECT_EQ(Row(1).substr(0, 9), L"ab      c");
    Press({'Z'});
    // Typing marks the text as changed with a '*'. The Z is never saved, so the file keeps its
    // first bytes.
    EXPECT_NE(Row(0).find(L"*"), std::wstring::npos);
    Finish({kbEsc, 'd'});
    EXPECT_EQ(read_file(path), "ab\tc\n");
}

}  // namespace
