// Windows: placement, frame, shadow, saved cells, text operations.
#include "tui/win.h"

#include "tui/tui_fixture.h"

namespace {

using WinTest = TuiTest;

// The cases expect an x1 of -1 to centre the width, rounding down, and a y1 of -n to put the top
// at the free rows divided by n; on a relative axis x2 or y2 holds the size. First case: 80 - 35 =
// 45 free columns give x1 22, and 25 - 6 = 19 free rows divided by 3 give y1 6, so the corners are
// 22,6 and 56,11.
TEST(WinPlacement, NegativeCoordinatesCentreAndDivideTheFreeSpace) {
    const struct {
        int x1, y1, x2, y2, cols, rows;
        qv::WinPlacement expected;
    } cases[] = {
        {-1, -3, 35, 6, 80, 25, {22, 6, 56, 11}},  // a third of the way down
        {-1, -2, 40, 9, 80, 25, {20, 8, 59, 16}},  // centred both ways
        {-1, -4, 12, 5, 80, 25, {34, 5, 45, 9}},    {-1, -3, 35, 6, 132, 50, {48, 14, 82, 19}},
        {5, 3, 20, 10, 80, 25, {5, 3, 20, 10}},      // absolute corners stay
        {-1, 2, 10, 7, 80, 25, {35, 2, 44, 7}},      // only x is relative
        {-1, -2, 10, 30, 80, 25, {35, -2, 44, 27}},  // too tall: neither moved nor shrunk
    };
    for (const auto& c : cases) {
        qv::WinPlacement at = qv::PlaceWindow(c.x1, c.y1, c.x2, c.y2, c.cols, c.rows);
        EXPECT_EQ(at.x1, c.expected.x1) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(at.y1, c.expected.y1) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(at.x2, c.expected.x2) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(at.y2, c.expected.y2) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST_F(WinTest, FrameIsDrawnAtThePlacedCorners) {
    // These are the arguments of the first placement case, so the frame lands at 22,6 to 56,11 and
    // the top edge between the corners is 33 cells wide.
    Win w(-1, -3, 35, 6, 0x70, 0x7F);
    EXPECT_EQ(Char(22, 6), 0x2554);
    EXPECT_EQ(Char(56, 6), 0x2557);
    EXPECT_EQ(Char(22, 11), 0x255A);
    EXPECT_EQ(Char(56, 11), 0x255D);
    EXPECT_EQ(Text(23, 6, 33), std::wstring(33, 0x2550));
    EXPECT_EQ(Char(22, 8), 0x2551);
    EXPECT_EQ(Char(56, 8), 0x2551);
    EXPECT_EQ(Attr(22, 6), 0x7F);
    EXPECT_EQ(Attr(30, 8), 0x70);  // inside cleared in the window colour
    EXPECT_EQ(Char(21, 8), L' ');  // nothing left of the window
    // The origin is the first cell inside the frame; puts_at and the cursor count from it.
    EXPECT_EQ(w.OriginX(), 23);
    EXPECT_EQ(w.OriginY(), 7);
    w.puts_at(0, 0, Westring("abc"));
    EXPECT_EQ(Text(23, 7, 3), L"abc");
    EXPECT_EQ(w.CursorX(), 3);
}

TEST_F(WinTest, NestedWindowsRestoreTheScreenCellForCell) {
    // A background of distinct cells makes any cell the windows fail to restore show up in the
    // comparisons.
    FillBackground();
    std::wstring original = Screen();
    {
        Win outer(10, 5, 50, 15, 0x1F, 0x1E);
        outer.puts_at(1, 1, Westring("outer text"));
        std::wstring with_outer = Screen();
        {
            // Overlaps the outer window, its shadow and the background.
            Win inner(30, 10, 70, 20, 0x4F, 0x4E);
            // The inner origin is 31,11 with 39 inner columns, so the five letters start (39 - 5)
            // / 2 = 17 columns past it: column 48, and row 2 is screen row 13.
            inner.PutCentre(2, Westring("inner"));
            ASSERT_NE(Screen(), with_outer);
            inner.hide(true);
            EXPECT_EQ(Screen(), with_outer) << "hidden: the background shows";
            inner.hide(true);  // no change
            EXPECT_EQ(Screen(), with_outer);
            inner.hide(false);
            EXPECT_EQ(Text(48, 13, 5), L"inner") << "the window's own cells come back";
        }
        // Destroying the inner window puts back what lay under it, the outer window's cells
        // included.
        EXPECT_EQ(Screen(), with_outer);
    }
    EXPECT_EQ(Screen(), original);
}

TEST_F(WinTest, ShadowRules) {
    const struct {
        bool shadows;
        int frame_colour;
        int no_shadow;
        int x2, y2;
        bool expected;
    } cases[] = {
        {true, 0x70, 0, 40, 15, true},  {false, 0x70, 0, 40, 15, false},  // Shadows setting off
        {true, -1, 0, 40, 15, false},                                     // no frame
        {true, 0x70, 1, 40, 15, false},                                   // asked for none
        {true, 0x70, 0, 77, 15, true},                                    // x2 + 2 = 79 still on screen
        {true, 0x70, 0, 78, 15, false},                                   // right edge at cols - 2
        {true, 0x70, 0, 40, 23, true},  {true, 0x70, 0, 40, 24, false},   // bottom row
    };
    for (const auto& c : cases) {
        config.Shadows = c.shadows;
        // Each case starts from a plain 0x1E screen so the count below sees only this window's
        // cells.
        con->Clear(0, 0, 80, 25, 0x1E);
        std::wstring before = Screen();
        {
            Win w(10, 5, c.x2, c.y2, 0x70, c.frame_colour, c.no_shadow);
            EXPECT_EQ(w.HasShadow(), c.expected) << c.x2 << "," << c.y2;
            // Counts the cells outside the window whose colour differs from the 0x1E fill; only
            // the shadow may do so.
            int darkened = 0;
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 80; ++x)
                    darkened += (x < 10 || x > c.x2 || y < 5 || y > c.y2) && Attr(x, y) != 0x1E;
            // The shadow: the row below from x1 + 2, and two columns right
            // of the window from y1 + 1.
            int width = c.x2 - 10 + 1;
            int height = c.y2 - 5;
            // For x2 40 and y2 15 the bottom row gives 40 - 10 + 1 = 31 cells and the two right
            // columns 2 × 10, so 51.
            EXPECT_EQ(darkened, c.expected ? width + 2 * height : 0) << c.x2 << "," << c.y2;
            if (c.expected) {
                EXPECT_EQ(Attr(12, c.y2 + 1), 0x06);
                EXPECT_EQ(Attr(c.x2 + 2, 6), 0x06);
                EXPECT_EQ(Attr(c.x2 + 1, 5), 0x1E) << "the shadow starts a row down";
                EXPECT_EQ(Attr(11, c.y2 + 1), 0x1E) << "and two columns right";
            }
        }
        // Once the window is destroyed its shadow cells are restored as well.
        EXPECT_EQ(Screen(), before) << c.x2 << "," << c.y2;
    }
}

TEST(ShadowColour, DarkensEveryAttribute) {
    const struct {
        int attr, expected;
    } cases[] = {
        {0x1E, 0x06}, {0x17, 0x08}, {0x70, 0x08}, {0x4F, 0x07}, {0x08, 0x00}, {0xF9, 0x01},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::ShadowAttr(c.attr), c.expected) << std::hex << c.attr;
    CellString cells(L"abc", 0x1E);
    // Only the first 2 cells are darkened, and their characters stay.
    modcolours(cells, 2);
    EXPECT_EQ(cells[0].attr, 0x06);
    EXPECT_EQ(cells[1].attr, 0x06);
    EXPECT_EQ(cells[2].attr, 0x1E);
    EXPECT_EQ(cells[0].ch, L'a');
}

TEST(HotColour, YellowWhiteOrTheFlippedLowBit) {
    const struct {
        int attr, expected;
    } cases[] = {
        {0x1F, 0x1E},                              // white on blue: yellow
        {0x1E, 0x1F},                              // yellow on blue: white
        {0x4F, 0x4E}, {0x30, 0x3E}, {0x70, 0x71},  // light grey background: low bit of the foreground
        {0x7E, 0x7F}, {0xF1, 0xF0},                // white background too
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::HotAttr(c.attr), c.expected) << std::hex << c.attr;
}

TEST_F(WinTest, PutHotMarksTheFirstOccurrenceUpperCaseFirst) {
    Win w(0, 0, 79, 5, 0x1F);
    // The hot character's cell takes HotAttr of the colour in use, here the window's 0x1F turning
    // into 0x1E; the other cells keep 0x1F.
    w.PutHot(0, 0, Westring("None"), L"e");
    EXPECT_EQ(Text(0, 0, 4), L"None");
    EXPECT_EQ(Attr(3, 0), 0x1E);
    EXPECT_EQ(Attr(0, 0), 0x1F);
    EXPECT_EQ(Attr(1, 0), 0x1F);

    // With a colour given the text is drawn in it, and the hot cell gets HotAttr(0x1E), which is
    // 0x1F.
    w.PutHot(0, 1, Westring("save As"), L"a", 0x1E);
    EXPECT_EQ(Attr(5, 1), 0x1F) << "the upper-case A wins";
    EXPECT_EQ(Attr(1, 1), 0x1E);

    // Each bracket in the hot list marks its own cell, so both ends of the button turn 0x71 while
    // the text between stays 0x70.
    w.PutHot(0, 2, Westring("[ OK ]"), L"\xFF[]", 0x70);
    EXPECT_EQ(Attr(0, 2), 0x71);
    EXPECT_EQ(Attr(5, 2), 0x71);
    EXPECT_EQ(Attr(2, 2), 0x70);
}

TEST_F(WinTest, PutParagraphWrapsAtBlanksAndStopsAtTheLastInnerRow) {
    // Inside: columns 1..10, rows 1..3; lines hold up to 9 characters.
    Win w(0, 0, 11, 4, 0x07, 0x07);
    w.PutParagraph(0, 0, Westring("the quick brown fox jumps over the lazy dog"));
    EXPECT_EQ(Text(1, 1, 10), L"the quick ");
    EXPECT_EQ(Text(1, 2, 10), L"brown fox ");
    EXPECT_EQ(Text(1, 3, 10), L"jumps     ");
    EXPECT_EQ(Text(0, 4, 12), L"\x255A" + std::wstring(10, 0x2550) + L"\x255D") << "the frame stays";

    w.Clear();
    // Starting at column 2 leaves 9 - 2 = 7 characters for the first line, so abcdefg; the later
    // lines start at column 0 and hold 9 each.
    w.PutParagraph(2, 0, Westring("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(Text(1, 1, 10), L"  abcdefg ") << "a word without a blank is cut";
    EXPECT_EQ(Text(1, 2, 10), L"hijklmnop ");
    EXPECT_EQ(Text(1, 3, 10), L"qrstuvwxy ");

    w.Clear();
    w.PutParagraph(9, 0, Westring("no room at all"));  // returns: the width is below 1
    EXPECT_EQ(Text(1, 1, 10), std::wstring(10, L' '));
}

TEST_F(WinTest, ClreolClearAndScroll) {
    Win w(10, 5, 30, 10, 0x1F, 0x1E);
    for (int row = 0; row < 4; ++row)
        w.puts_at(0, row, Westring("line ") + static_cast<wchar_t>(L'0' + row));
    w.puts_at(2, 0, Westring("x"));
    w.clreol(0x4F);
    EXPECT_EQ(Text(11, 6, 19), L"lix                ");
    EXPECT_EQ(Attr(29, 6), 0x4F);
    EXPECT_EQ(Char(30, 6), 0x2551) << "the frame is not cleared";

    w.Scroll(0, 1, 19, 3, 1);
    EXPECT_EQ(Text(11, 7, 6), L"line 2");
    EXPECT_EQ(Text(11, 9, 6), L"      ");
    // A negative count scrolls down: the text of row 1 moves two rows, to row 3 (screen row 9).
    w.Scroll(0, 1, 19, 3, -2);
    EXPECT_EQ(Text(11, 9, 6), L"line 2");

    w.Clear(1, 1);
    EXPECT_EQ(Text(11, 6, 3), L"lix");
    EXPECT_EQ(Text(11, 7, 6), L"      ");
}

// The frame counts as inside, so the corners 10,5 and 30,10 are hits. In every case the event is
// rewritten relative to the origin 11,6, misses included, so 10,5 becomes -1,-1.
TEST_F(WinTest, ClickInWinMakesTheEventRelative) {
    Win w(10, 5, 30, 10, 0x1F, 0x1E);
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{10, 5, true}, {30, 10, true}, {20, 7, true},
                 {9, 7, false}, {31, 7, false}, {20, 11, false}};
    for (const auto& c : cases) {
        _MEVENT event;
        event.x = c.x;
        event.y = c.y;
        EXPECT_EQ(w.click_in_win(event), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(event.x, c.x - 11);
        EXPECT_EQ(event.y, c.y - 6);
    }
}

}  // namespace
