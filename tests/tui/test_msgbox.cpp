// The message box: line splitting, size, buttons and results.
#include "tui/msgbox.h"

#include "tui/tui_fixture.h"

using qv::HeadlessDisplay;

namespace {

using MessageBoxTest = TuiTest;

// The fields stay -1 when a corner is not found.
struct Frame {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

// The corners of the one framed window on screen.
Frame FindFrame(HeadlessDisplay& display) {
    // Scans the 80 x 25 painted screen. It keeps the first top-left double corner and the last
    // bottom-right one, so it assumes a single framed box.
    Frame f;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 80; ++x) {
            wchar_t c = display.PaintedCell(x, y).ch;
            if (c == 0x2554 && f.x1 < 0) {
                f.x1 = x;
                f.y1 = y;
            }
            if (c == 0x255D) {
                f.x2 = x;
                f.y2 = y;
            }
        }
    }
    return f;
}

// At width 20, a longer message is cut at its last blank among the first 21 characters, at index 1
// to 20, and that blank is dropped. For "one two three four five six", the first 21 characters end
// in "fi" and the last blank is at 18, giving "one two three four". With no usable blank, the cut
// falls at 20.
TEST(MessageLines, SplitAtTheLastBlankOrCutAWordThatHasNone) {
    const std::wstring twenty = L"abcdefghijklmnopqrst";
    const struct {
        std::wstring message;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"", {L""}},
        {L"short", {L"short"}},
        {twenty, {twenty}},  // exactly the width: one line
        {L"one two three four five six", {L"one two three four", L"five six"}},
        {L"abcdefghij klmnopqrstu", {L"abcdefghij", L"klmnopqrstu"}},  // blank at index 10
        {twenty + L" x", {twenty, L"x"}},                              // blank at index 20 (the width)
        {twenty + twenty + L"abc", {twenty, twenty, L"abc"}},          // no blank: cut at the width
        {L" " + twenty + L"x", {L" abcdefghijklmnopqrs", L"tx"}},      // a blank at 0 does not count
    };
    for (const auto& c : cases) {
        std::vector<Westring> lines = qv::SplitMessageLines(c.message.c_str(), 20);
        std::vector<std::wstring> got;
        for (const Westring& line : lines)
            got.emplace_back(line.c_str());
        EXPECT_EQ(got, c.lines) << Westring(c.message.c_str());
    }
}

// At width 6, each "wordN " breaks into its own line, and only the first ten of the fifteen lines
// are kept.
TEST(MessageLines, KeepAtMostTenLines) {
    std::wstring message;
    for (int i = 0; i < 15; ++i)
        message += L"word" + std::to_wstring(i) + L" ";
    std::vector<Westring> lines = qv::SplitMessageLines(message.c_str(), 6);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], L"word0");
    EXPECT_EQ(lines[9], L"word9");
}

// Flags choose the button set. A result is the lower-case hot letter of a button, what Enter gives
// on the focused button, or 27 for Esc. Keys with no meaning are ignored.
TEST_F(MessageBoxTest, KeysChooseTheResult) {
    const struct {
        char flags;
        std::vector<int> keys;
        char expected;
    } cases[] = {
        {0, {kbEnter}, 'y'},
        {0, {kbEsc}, 27},
        {0, {'y'}, 'y'},
        {0, {'Y'}, 'y'},
        {0, {kbAltO}, 'y'},
        {0, {'n', 'x', kbTab, kbEsc}, 27},  // other keys do nothing
        {1, {kbEnter}, 'y'},
        {1, {kbRight, kbEnter}, 27},  // Enter on Cancel
        {1, {kbTab, kbRight, L' '}, 27},
        {2, {'s'}, 's'},
        {2, {'a'}, 'a'},
        {2, {'E'}, 'e'},
        {2, {kbAltS}, 's'},
        {2, {kbAltA}, 'a'},
        {2, {kbAltE}, 'e'},
        {3, {kbEnter}, 'r'},
        {3, {'r'}, 'r'},
        {3, {kbAltR}, 'r'},
        {3, {kbAltS}, 's'},
        {3, {'y', kbEsc}, 27},  // no OK here
        {4, {'d'}, 'd'},
        {4, {kbAltD}, 'd'},
        {4, {kbLeft, kbEnter}, 'd'},  // Left from OK wraps to All Older
        {0x11, {kbEnter}, 'y'},
    };
    for (const auto& c : cases) {
        for (int key : c.keys)
            QueueKeys({key});
        EXPECT_EQ(error(L"Question", L"", c.flags), c.expected) << int(c.flags) << " first key " << c.keys[0];
        // An empty queue afterwards shows that each box consumed exactly its own keys.
        EXPECT_EQ(con->GetEventQueueLen(), 0);
    }
}

// Button 3 is the right button, which acts like Enter even outside the box.
TEST_F(MessageBoxTest, ClicksChooseTheResult) {
    // Set 1: a 24 x 5 box at (28, 6); OK at columns 31-36, Cancel 39-48 on row 9.
    QueueClick(33, 9);
    EXPECT_EQ(error(L"Question", L"", 1), 'y');
    QueueClick(40, 9);
    EXPECT_EQ(error(L"Question", L"", 1), 27);
    QueueClick(5, 20);
    EXPECT_EQ(error(L"Question", L"", 1), 27) << "a click outside";
    QueueClick(5, 20, 3);
    EXPECT_EQ(error(L"Question", L"", 1), 'y') << "a right click is Enter";
    QueueClick(30, 8);  // inside, on no button: ignored
    QueueKeys({kbEsc});
    EXPECT_EQ(error(L"Question", L"", 1), 27);
}

// Every box is centred across the 80 columns, and its top sits at a third of the free rows: (25 -
// 5) / 3 = 6. Width follows the longer of the text and the button row, and odd widths are rounded
// up to even. A name too long for the screen is shortened so the box is at most 76 wide.
TEST_F(MessageBoxTest, SizeFollowsTheTextAndTheButtonSet) {
    const std::wstring long_word(72, L'w');
    const struct {
        std::wstring message;
        std::wstring name;
        char flags;
        int width, height;
    } cases[] = {
        {L"", L"", 0, 12, 5},  // still a button row
        {L"Delete?", L"", 1, 24, 5},
        {L"x", L"", 2, 54, 5},
        {L"x", L"", 3, 38, 5},
        {L"x", L"", 4, 66, 5},
        {std::wstring(41, L'm'), L"", 0, 46, 5},  // odd widths are made even
        {long_word, L"", 0, 76, 5},               // exactly cols - 8: one line
        {L"abcdefghij " + long_word.substr(0, 62), L"", 0, 66, 6},
        {L"m", L"/" + std::wstring(100, L'n'), 0, 76, 5},  // the name is shortened
    };
    for (const auto& c : cases) {
        char result = 0;
        // Running the box on the program thread lets the test inspect the screen before Finish
        // sends Esc.
        Program([&] { result = error(c.message.c_str(), c.name.c_str(), c.flags); });
        Frame f = FindFrame(display);
        EXPECT_EQ(f.x2 - f.x1 + 1, c.width) << Westring(c.message.c_str());
        EXPECT_EQ(f.y2 - f.y1 + 1, c.height) << Westring(c.message.c_str());
        EXPECT_EQ(f.x1, (80 - c.width) / 2);
        EXPECT_EQ(f.y1, (25 - c.height) / 3);
        Finish({kbEsc});
        EXPECT_EQ(result, 27);
    }
}

TEST_F(MessageBoxTest, ShowsLinesNameButtonsAndHotLetters) {
    // Screen() is captured over a filled background, so the final check shows the box restores
    // what it covered.
    FillBackground();
    std::wstring before = Screen();
    Program([] { error(L"Cannot copy the file", L"/tmp/some/file.txt", 2); });
    // 54 x 5 at (13, 6): inside columns 14-65, rows 7-9; the 47 columns of
    // buttons start at column 16.
    EXPECT_EQ(Text(14, 7, 52), std::wstring(16, L' ') + L"Cannot copy the file" + std::wstring(16, L' '));
    // Lines are centred in the 52 inner columns, with 16 blanks on each side of the 20-character
    // message.
    EXPECT_EQ(Text(14, 8, 52), std::wstring(17, L' ') + L"/tmp/some/file.txt" + std::wstring(17, L' '));
    std::wstring buttons = L"[ OK ]  [ Cancel ]  [ Skip ]  [ All ]  [ None ]";
    EXPECT_EQ(Text(16, 9, 47), buttons);
    EXPECT_EQ(Attr(30, 7), 0x4F) << "Errors colour";
    // Hot letters use 0x4E against the 0x4F error text, and the focused button uses 0x30.
    int none = 16 + static_cast<int>(buttons.find(L"None"));
    EXPECT_EQ(Attr(none + 3, 9), 0x4E) << "the e of None is hot";
    EXPECT_EQ(Attr(none, 9), 0x4F);
    int skip = 16 + static_cast<int>(buttons.find(L"Skip"));
    EXPECT_EQ(Attr(skip, 9), 0x4E) << "S of Skip";
    EXPECT_EQ(Attr(16, 9), 0x30) << "the focused OK button";
    Finish({kbEsc});
    EXPECT_EQ(Screen(), before);
}

// MessageInfo draws the inside in 0x70 instead of the error colour.
TEST_F(MessageBoxTest, InformationUsesTheMessagesColour) {
    Program([] { error(L"Done", L"", qv::MessageInfo); });
    Frame f = FindFrame(display);
    EXPECT_EQ(Attr(f.x1 + 1, f.y1 + 1), 0x70);
    Finish({kbEnter});
}

}  // namespace
