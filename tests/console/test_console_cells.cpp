// The console's cell operations, repaint batching, scrolling, cursor, size
// and window services, on the headless display.
#include <functional>
#include <thread>
#include <vector>

#include "console/console_fixture.h"
#include "console/keysyms.h"

using qv::BlankCell;
using qv::CursorMark;
using qv::HeadlessDisplay;
using qv::Rgb16;

namespace {

// Fills the whole screen with '.' in attribute 0x07 so clipping shows.
void FillDots(CConsole& c) {
    // Assumes the default 80 x 25 grid, so it is called only before any SetSize; on a resized grid
    // it would cover just the top-left part.
    for (int y = 0; y < 25; ++y)
        c.FillCell(0, y, 80, ScreenCell(L'.', 0x07));
}

}  // namespace

// A fresh console must already hold a blank grid of spaces in attribute 0x07, the default 80 x 25
// size, its title and code page 850, all before any call other than the fixture's setup.
TEST_F(ConsoleTest, StartsBlankWithDefaultSizeAndTitle) {
    int cols, rows;
    con->GetSize(cols, rows);
    EXPECT_EQ(cols, 80);
    EXPECT_EQ(rows, 25);
    // One cell near the middle stands for the whole grid here; the clipping test below checks
    // every cell.
    EXPECT_EQ(con->CellAt(40, 12), ScreenCell(L' ', 0x07));
    EXPECT_EQ(display.Title(), "QV/L");
    EXPECT_EQ(con->GetCodePage(), 850);
}

// Each entry is compared channel by channel in the 16-bit range: dark colours use 0x7FFF, bright
// ones 0xFFFF, colour 7 is 0xC000 and colour 8 is 0x8000. Indices 3, 5, 10, 11 and 13 are not
// listed, so they are not checked.
TEST_F(ConsoleTest, PaletteIsThePcTextPalette) {
    struct Case {
        int colour;
        unsigned red, green, blue;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 0x7FFF},
        {2, 0, 0x7FFF, 0},
        {4, 0x7FFF, 0, 0},
        {6, 0x7FFF, 0x7FFF, 0},
        {7, 0xC000, 0xC000, 0xC000},
        {8, 0x8000, 0x8000, 0x8000},
        {9, 0, 0, 0xFFFF},
        {12, 0xFFFF, 0, 0},
        {14, 0xFFFF, 0xFFFF, 0},
        {15, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        Rgb16 p = display.PaletteEntry(c.colour);
        // Streaming the colour number labels a failure with the palette index it came from.
        EXPECT_EQ(p.red, c.red) << c.colour;
        EXPECT_EQ(p.green, c.green) << c.colour;
        EXPECT_EQ(p.blue, c.blue) << c.colour;
    }
}

TEST_F(ConsoleTest, TextStopsAtTheRowEndAndMapsControlCharacters) {
    // Starting at column 75 leaves columns 75 to 79, five cells, so "abcde" is drawn and "fghij"
    // is dropped.
    con->PutStringAt(75, 3, L"abcdefghij", 0x1E);
    EXPECT_EQ(display.Text(75, 3, 5), L"abcde");
    // Row 4 staying blank proves that the dropped letters did not wrap onto the next row.
    EXPECT_EQ(display.RowText(4), std::wstring(80, L' '));
    EXPECT_EQ(display.AttrAt(79, 3), 0x1E);

    // The trailing 0 ends the string, so eight control characters are written; 127 and 159 must
    // come out as the same glyph.
    const wchar_t controls[] = {1, 7, 16, 24, 27, 31, 127, 159, 0};
    con->PutStringAt(0, 0, controls, 0x07);
    EXPECT_EQ(ModelRow(0, 0, 8), L"\x263A\x2022\x25BA\x2191\x2190\x25BC\x2302\x2302");
    // Comparing the painted text with the model row makes the display and the model agree cell for
    // cell, not just match a literal.
    EXPECT_EQ(display.Text(0, 0, 8), ModelRow(0, 0, 8));

    // 8-bit text is converted from the console code page (850: 0x82 is é).
    con->PutStringAt(0, 1, "caf\x82", 0x07);
    EXPECT_EQ(display.Text(0, 1, 4), L"caf\xE9");

    // A right-to-left override in a name shows where it is, so the name
    // reads as it is stored.
    con->PutStringAt(0, 2,
                     L"x\x202Etxt.exe \x05D0\x2067"
                     L"b",
                     0x07);
    // The 13 cells are x, the override, "txt.exe", a space, the Hebrew letter, the isolate and b.
    // Both format controls take the glyph that 127 got above, while the ordinary right-to-left
    // letter is kept. The literal is split before "b" because a hex escape would otherwise swallow
    // that letter as one more digit.
    EXPECT_EQ(display.Text(0, 2, 13),
              L"x\x2302txt.exe \x05D0\x2302"
              L"b");
    // Cells put whole are shown the same way.
    ScreenCell marks[] = {{0x200F, 7}, {L'y', 7}};
    // PutRect takes whole cells and bypasses the string path, so it needs the same mapping of its
    // own.
    con->PutRect(0, 3, 2, 1, marks);
    EXPECT_EQ(display.Text(0, 3, 2), L"\x2302y");
}

TEST_F(ConsoleTest, CharactersThatAreNotScalarValuesAreDrawnAsReplacement) {
    // The 0 here is a cell, not a terminator, and is drawn as a replacement too, together with
    // both surrogate halves, a value past 0x10FFFF and a negative one.
    ScreenCell cells[] = {{0, 7}, {0xD800, 7}, {0xDC80, 7}, {0x110000, 7}, {-1, 7}, {L'x', 7}};
    con->PutRect(0, 0, 6, 1, cells);
    EXPECT_EQ(display.Text(0, 0, 6), L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFDx");
    EXPECT_EQ(con->CellAt(2, 0).ch, 0xDC80);  // the model keeps the name byte
}

TEST_F(ConsoleTest, NothingIsRepaintedWhenNothingChanged) {
    con->PutStringAt(10, 5, L"same text", 0x1F);
    con->FillAttr(10, 6, 5, 0x07);
    // Counters are zeroed after the setup writes so only the repeated writes below are counted.
    display.ResetCounters();

    con->PutStringAt(10, 5, L"same text", 0x1F);
    // The 's' put at (10,5) equals the first letter already there, so this fill changes nothing
    // either.
    con->FillCell(10, 5, 1, ScreenCell(L's', 0x1F));
    con->FillAttr(10, 6, 5, 0x07);
    EXPECT_EQ(display.RowsDrawn(), 0);

    // Only one letter differs from the stored row; RowsDrawn counts rows, so one changed cell
    // still costs exactly one row.
    con->PutStringAt(10, 5, L"same test", 0x1F);
    EXPECT_EQ(display.RowsDrawn(), 1);
    EXPECT_EQ(display.Text(10, 5, 9), L"same test");
}

TEST_F(ConsoleTest, OneBatchIsPaintedOnceByTheOutermostEndPaint) {
    con->BeginPaint();
    con->BeginPaint();
    for (int y = 0; y < 10; ++y)
        con->PutStringAt(0, y, L"row", 0x1E);
    // The cleared block spans columns 20 to 24 and rows 20 to 21, so (24,21) checked below is its
    // last cell (20 + 5 - 1, 20 + 2 - 1).
    con->Clear(20, 20, 5, 2, 0x40);
    // Two BeginPaint calls need two EndPaint calls; this inner one only lowers the depth, and the
    // model changes but the display does not.
    con->EndPaint();
    EXPECT_EQ(display.BatchesPainted(), 0);
    EXPECT_EQ(display.Text(0, 0, 3), L"   ");  // nothing shown yet

    con->EndPaint();
    EXPECT_EQ(display.BatchesPainted(), 1);
    EXPECT_EQ(display.Text(0, 9, 3), L"row");
    EXPECT_EQ(display.AttrAt(24, 21), 0x40);

    con->EndPaint();  // unbalanced: ignored
    EXPECT_EQ(display.BatchesPainted(), 1);
}

TEST_F(ConsoleTest, EveryCellOperationClipsToTheGrid) {
    // A 3 x 3 block of '1' to '9' for the PutRect cases, so moved or clipped cells can be told
    // apart.
    ScreenCell square[9];
    for (int i = 0; i < 9; ++i)
        square[i] = ScreenCell(wchar_t(L'1' + i), 0x07);

    struct Case {
        const char* name;
        std::function<void(CConsole&)> op;
        std::vector<std::pair<int, int>> changed;  // cells that are no longer a grey '.'
    } cases[] = {
        {"text from a negative column",
         [](CConsole& c) { c.PutStringAt(-2, 0, L"abcd", 7); },
         {{0, 0}, {1, 0}}},
        {"text above the screen", [](CConsole& c) { c.PutStringAt(0, -1, L"abcd", 7); }, {}},
        {"text below the screen", [](CConsole& c) { c.PutStringAt(0, 25, L"abcd", 7); }, {}},
        {"text far left", [](CConsole& c) { c.PutStringAt(-10, 0, L"abcd", 7); }, {}},
        {"fill past the row end",
         [](CConsole& c) { c.FillCell(78, 1, 5, ScreenCell(L'x', 7)); },
         {{78, 1}, {79, 1}}},
        {"fill from a negative column",
         [](CConsole& c) { c.FillCell(-3, 1, 5, ScreenCell(L'x', 7)); },
         {{0, 1}, {1, 1}}},
        {"fill of no cells",
         [](CConsole& c) {
             // A count of zero and a negative count must both leave the row untouched.
             c.FillCell(0, 1, 0, ScreenCell(L'x', 7));
             c.FillCell(0, 1, -4, ScreenCell(L'x', 7));
         },
         {}},
        {"attributes from a negative column",
         [](CConsole& c) { c.FillAttr(-1, 2, 3, 0x70); },
         {{0, 2}, {1, 2}}},
        {"attributes below the screen", [](CConsole& c) { c.FillAttr(0, 30, 3, 0x70); }, {}},
        {"clear overlapping the corner", [](CConsole& c) { c.Clear(-1, -1, 3, 2, 0x07); }, {{0, 0}, {1, 0}}},
        {"clear of zero width or negative height",
         [](CConsole& c) {
             // Zero width and negative height are both empty rectangles.
             c.Clear(5, 5, 0, 3, 7);
             c.Clear(5, 5, 3, -1, 7);
         },
         {}},
        {"rectangle overlapping the corner",
         [&](CConsole& c) { c.PutRect(-1, -1, 3, 3, square); },
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"rectangle past the bottom right",
         [&](CConsole& c) { c.PutRect(78, 24, 3, 3, square); },
         {{78, 24}, {79, 24}}},
        {"scroll by zero or less",
         [](CConsole& c) {
             // A scroll by zero or by a negative number of lines does nothing, in either
             // direction.
             c.ScrollUp(0, 0, 10, 5, 0, 0x07);
             c.ScrollDown(0, 0, 10, 5, -2, 0x07);
         },
         {}},
        {"scroll by the height or more clears",
         [](CConsole& c) {
             // Scrolling a 2 x 2 block up by 2 moves every row out, so all four cells become blank
             // ' ' in 0x07, which differs from '.'; scrolling the single cell (4,0) down by 9
             // clears it the same way.
             c.ScrollUp(0, 0, 2, 2, 2, 0x07);
             c.ScrollDown(4, 0, 1, 1, 9, 0x07);
         },
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {4, 0}}},
        {"scroll of a rectangle hanging off the screen",
         [](CConsole& c) { c.ScrollUp(78, 23, 5, 5, 4, 0x07); },
         {{78, 23}, {79, 23}, {78, 24}, {79, 24}}},
    };
    // The last case's rectangle covers columns 78 to 82 and rows 23 to 27, and only its 2 x 2
    // corner lies on the grid. Each case starts from a fresh screen of dots, every one of the 2000
    // cells is checked, and the painted image must then give an empty CheckImage report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillDots(*con);
        c.op(*con);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) {
                bool want_changed =
                    std::find(c.changed.begin(), c.changed.end(), std::make_pair(x, y)) != c.changed.end();
                // Any cell that is not a grey '.' counts as changed, so cleared blanks count as
                // well.
                EXPECT_EQ(con->CellAt(x, y) != ScreenCell(L'.', 0x07), want_changed) << x << "," << y;
            }
        EXPECT_EQ(display.CheckImage(), "");
    }

    // Reading outside the grid gives blanks; an empty rectangle gives none.
    ScreenCell* r = con->GetRect(-1, 0, 2, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[0], BlankCell);
    delete[] r;
    // A zero-width request returns nullptr rather than an empty array, so there is nothing to
    // free.
    EXPECT_EQ(con->GetRect(0, 0, 0, 3), nullptr);
    CellString s;
    // The length is width times height, 3 x 2 = 6, although only two of those cells lie on the
    // grid.
    con->GetRect(s, 78, 24, 3, 2);
    EXPECT_EQ(s.length(), 6);
}

TEST_F(ConsoleTest, ScrollingMovesRowsInsideTheRectangleOnly) {
    // Rows 0 to 5 hold "Axyz", "Bxyz" and so on, so a moved row shows by its first letter.
    for (int y = 0; y < 6; ++y)
        con->PutStringAt(0, y, (std::wstring(1, wchar_t(L'A' + y)) + L"xyz").c_str(), 0x07);
    con->SetCursorType(15);
    // Parking the cursor inside the rectangle lets CheckImage catch a scroll that copies the
    // cursor's painted pixels along with the text.
    con->SetCursorPos(1, 2);  // inside: its image must not travel with the pixels

    // Columns 1 and 2 of rows 1 to 4 move up one row, and the freed bottom row gets spaces in
    // 0x30. Columns 0 and 3 and row 5 are outside the rectangle and keep their text, which gives
    // "E  z" on row 4.
    con->ScrollUp(1, 1, 2, 4, 1, 0x30);  // columns 1-2 of rows 1-4
    EXPECT_EQ(ModelRow(0, 0, 4), L"Axyz");
    EXPECT_EQ(ModelRow(1, 0, 4), L"Bxyz");  // row 2's "xy" moved up
    EXPECT_EQ(ModelRow(4, 0, 4), L"E  z");
    EXPECT_EQ(display.AttrAt(1, 4), 0x30);
    EXPECT_EQ(ModelRow(5, 0, 4), L"Fxyz");
    EXPECT_EQ(display.CheckImage(), "");

    // Scrolling rows 0 to 5 down by 2 clears rows 0 and 1 and moves old row 0 to row 2 and old row
    // 3 to row 5.
    con->ScrollDown(0, 0, 4, 6, 2, 0x07);
    EXPECT_EQ(ModelRow(0, 0, 4), L"    ");
    EXPECT_EQ(ModelRow(2, 0, 4), L"Axyz");
    EXPECT_EQ(display.Text(0, 5, 4), L"Dxyz");

    // Inside a batch the rectangle is painted with the rest at the end.
    con->BeginPaint();
    con->PutStringAt(0, 10, L"pending", 0x07);
    // "pending" moves from row 10 to row 9 in the model, but it reaches the display only when the
    // batch ends.
    con->ScrollUp(0, 0, 10, 12, 1, 0x07);
    con->EndPaint();
    EXPECT_EQ(display.Text(0, 9, 7), L"pending");
}

TEST_F(ConsoleTest, CursorColourAndHeightFollowTheCell) {
    con->Clear(0, 0, 80, 1, 0x07);  // black background
    con->Clear(0, 1, 80, 1, 0x1F);  // blue
    con->Clear(0, 2, 80, 1, 0x2F);  // green
    con->Clear(0, 3, 80, 1, 0x70);  // grey
    // The cursor size is a percentage of the 17-pixel cell height: 15 % of 17 is 2.55, which gives
    // 2, so the fraction is dropped.
    con->SetCursorType(15);
    struct Case {
        int y;
        bool white;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        // Each move repaints the cursor, and PaintedCursor reports where it was drawn and how.
        con->SetCursorPos(5, c.y);
        int x, y;
        CursorMark mark;
        ASSERT_TRUE(display.PaintedCursor(x, y, mark));
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, c.y);
        // The expectations make the mark white on the black and blue rows and not white on the
        // green and grey rows.
        EXPECT_EQ(mark.white, c.white) << c.y;
        EXPECT_EQ(mark.height, 2);  // 15 % of 17 pixels
    }
    // 100 % fills the whole 17-pixel cell.
    con->SetCursorType(100);
    int x, y;
    CursorMark mark;
    ASSERT_TRUE(display.PaintedCursor(x, y, mark));
    EXPECT_EQ(mark.height, 17);

    // A size of 0 stops the cursor being painted at all.
    con->SetCursorType(0);
    EXPECT_FALSE(display.PaintedCursor(x, y, mark));
}

TEST_F(ConsoleTest, CursorBlinksAndAKeyShowsItAgain) {
    con->SetCursorType(15);
    con->SetCursorPos(3, 3);
    int x, y;
    CursorMark mark;
    // These times fit 500 ms halves: visible at 400, hidden at 600.
    display.AdvanceClock(400);
    EXPECT_TRUE(display.PaintedCursor(x, y, mark));
    display.AdvanceClock(200);  // into the hidden half
    EXPECT_FALSE(display.PaintedCursor(x, y, mark));
    // A key press restarts the visible half. From t = 600 the cursor is hidden again at 1200 and
    // visible again at 1700.
    display.Key('a');
    EXPECT_TRUE(display.PaintedCursor(x, y, mark));
    display.AdvanceClock(600);
    EXPECT_FALSE(display.PaintedCursor(x, y, mark));
    display.AdvanceClock(500);
    EXPECT_TRUE(display.PaintedCursor(x, y, mark));
}

TEST_F(ConsoleTest, TheBlinkTellsWhenTheCursorNextShowsOrHides) {
    con->SetCursorType(15);
    con->SetCursorPos(3, 3);  // the visible half starts
    // Five steps left at the start and two after 300 ms imply 100 ms steps and a 500 ms half.
    EXPECT_EQ(con->FlashStepsUntilChange(), 5);
    display.AdvanceClock(300);
    EXPECT_EQ(con->FlashStepsUntilChange(), 2);
    display.AdvanceClock(200);  // hidden now
    // The hidden half also lasts five steps; after 400 ms of it, one step remains.
    EXPECT_EQ(con->FlashStepsUntilChange(), 5);
    display.AdvanceClock(400);
    EXPECT_EQ(con->FlashStepsUntilChange(), 1);
    display.Key('a');
    // A key restarts the count at the full five steps.
    EXPECT_EQ(con->FlashStepsUntilChange(), 5);
}

TEST_F(ConsoleTest, SizeIsClampedAndWhatPointedIntoTheOldGridFollows) {
    con->SetSize(120, 40);
    con->SetCursorPos(110, 35);
    con->SetSelectionZone(0, 0, 120, 38);

    // A size below 80 x 25 is raised to 80 x 25, and the cursor and the selection zone are pulled
    // inside the new grid.
    con->SetSize(10, 10);  // below the minimum
    int cols, rows;
    con->GetSize(cols, rows);
    EXPECT_EQ(cols, 80);
    EXPECT_EQ(rows, 25);
    int cx, cy;
    con->GetCursorPos(cx, cy);
    EXPECT_EQ(cx, 79);
    EXPECT_EQ(cy, 24);
    CConsole::Rect zone;
    con->GetSelectionZone(zone);
    // The zone was set to 120 x 38 cells and now ends at the last column and row, 79 and 24.
    EXPECT_EQ(zone.x2, 79);
    EXPECT_EQ(zone.y2, 24);
    EXPECT_EQ(display.Cols(), 80);

    // The width is limited so that cols times CellWidth stays within 32767 pixels, using integer
    // division; 30 rows fit and are kept.
    con->SetSize(5000, 30);  // wider than a 32767-pixel window
    con->GetSize(cols, rows);
    EXPECT_EQ(cols, 32767 / HeadlessDisplay::CellWidth);
    EXPECT_EQ(rows, 30);
    // The cells that were added are blank.
    EXPECT_EQ(con->CellAt(cols - 1, 29), BlankCell);
}

TEST_F(ConsoleTest, TheWindowFitsTheScreenItOpensOn) {
    display.SetScreenSize({1280, 1024});
    // SetSize still reports success when it shrinks an oversized request to what the 1280 x 1024
    // screen holds, cells being CellWidth by CellHeight pixels.
    EXPECT_TRUE(con->SetSize(100000, 100000));
    int cols, rows;
    con->GetSize(cols, rows);
    EXPECT_EQ(cols, 1280 / HeadlessDisplay::CellWidth);
    EXPECT_EQ(rows, 1024 / HeadlessDisplay::CellHeight);
    EXPECT_EQ(display.Cols(), cols);
    // The bottom-right cell is painted, which shows that the display grid really grew to the
    // fitted size.
    con->PutStringAt(cols - 1, rows - 1, L"x", 0x07);
    EXPECT_EQ(display.PaintedCell(cols - 1, rows - 1).ch, L'x');
}

TEST_F(ConsoleTest, ARefusedWindowFallsBackTo80x25) {
    // Room for 100 x 30 cells and no more.
    display.SetSurfaceLimit(std::int64_t{100} * 30 * HeadlessDisplay::CellWidth *
                            HeadlessDisplay::CellHeight);
    EXPECT_TRUE(con->SetSize(100, 30));
    EXPECT_EQ(con->Cols(), 100);

    con->SetCursorPos(90, 28);
    // 120 x 40 exceeds the limit, so SetSize returns false and the console goes back to 80 x 25,
    // not to its last good size of 100 x 30; the cursor at (90,28) is pulled to (79,24).
    EXPECT_FALSE(con->SetSize(120, 40));
    int cols, rows;
    con->GetSize(cols, rows);
    EXPECT_EQ(cols, 80);
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(display.Cols(), 80);
    EXPECT_EQ(display.Rows(), 25);
    int cx, cy;
    con->GetCursorPos(cx, cy);
    EXPECT_EQ(cx, 79);
    EXPECT_EQ(cy, 24);
    // Drawing after the fallback must still reach the display.
    con->PutStringAt(0, 24, L"still drawn", 0x1F);
    EXPECT_EQ(display.Text(0, 24, 11), L"still drawn");
}

TEST_F(ConsoleTest, TitleIconsAndBeep) {
    // Wide titles reach the display as UTF-8.
    con->SetTitle(L"QV/L: /home/\xE9t\xE9");
    EXPECT_EQ(display.Title(), "QV/L: /home/\xC3\xA9t\xC3\xA9");
    // A lone surrogate becomes the UTF-8 form of U+FFFD rather than invalid bytes.
    con->SetTitle(L"bad \xDC80 byte");
    EXPECT_EQ(display.Title(), "bad \xEF\xBF\xBD byte");
    // A narrow title is converted from code page 850, as PutStringAt converts text.
    con->SetTitle("caf\x82");
    EXPECT_EQ(display.Title(), "caf\xC3\xA9");
    // The override and the newline become visible glyphs, so the title shows just what is stored.
    con->SetTitle(L"QV/L: /x\x202Etxt.exe\n");
    EXPECT_EQ(display.Title(), "QV/L: /x\xE2\x8C\x82txt.exe\xE2\x97\x99");

    // Both paths reach the display even though neither file exists.
    con->SetIcons({"/nonexistent/a.png", "/nonexistent/b.svg"});
    EXPECT_EQ(display.Icons().size(), 2u);
    con->Beep();
    con->Beep();
    EXPECT_EQ(display.Beeps(), 2);
}

TEST_F(ConsoleTest, ClipboardRoundTripAndTimeOut) {
    // Clipboard text leaves the console as UTF-8.
    con->PutClipText(L"copied \x2500");
    EXPECT_EQ(display.Clipboard(), "copied \xE2\x94\x80");

    Westring text;
    display.OfferClipboard("pasted \xC3\xA9");
    ASSERT_TRUE(con->GetClipText(text));
    EXPECT_EQ(text, Westring(L"pasted \xE9"));

    // nullopt stands for a clipboard with no text, and GetClipText then returns false.
    display.OfferClipboard(std::nullopt);
    EXPECT_FALSE(con->GetClipText(text));

    // An owner that never answers: GetClipText gives up after its time-out
    // and a late answer changes nothing.
    display.SetClipboardSilent(true);
    bool got = true;
    // The reader blocks inside GetClipText. WaitForWaiters(1) makes the clock advance only after
    // the request is made and waiting, so the time-out starts from a known point.
    std::thread reader([&] { got = con->GetClipText(text); });
    EXPECT_TRUE(display.Time().WaitForWaiters(1));  // the reader asked and waits for the answer
    EXPECT_TRUE(display.ClipboardRequestPending());
    // Advancing by exactly ClipboardTimeoutMs is enough to end the wait.
    display.AdvanceClock(CConsole::ClipboardTimeoutMs);
    reader.join();
    EXPECT_FALSE(got);
    // The display still accepts the late answer; the next read returning "fresh" shows that it did
    // not leak into later requests.
    EXPECT_TRUE(display.AnswerPendingClipboardRequest("late"));

    display.SetClipboardSilent(false);
    display.OfferClipboard("fresh");
    ASSERT_TRUE(con->GetClipText(text));
    EXPECT_EQ(text, Westring(L"fresh"));
}

TEST_F(ConsoleTest, BreakKeyInterruptsOnlyAnInterruptibleOperation) {
    // With break_status 0 Break is ignored; with 1 it becomes 2. Break is consumed in both cases
    // and nothing is queued.
    break_status = 0;
    display.Key(xk::Break);
    EXPECT_EQ(break_status.load(), 0);
    break_status = 1;
    display.Key(xk::Break);
    EXPECT_EQ(break_status.load(), 2);
    // Reset so the shared flag does not carry into later tests.
    break_status = 0;
    EXPECT_EQ(con->GetEventQueueLen(), 0);  // Break queues nothing
}

using ConsoleDeathTest = ConsoleTest;

TEST_F(ConsoleDeathTest, TheTestDisplayRefusesWrongLocking) {
    // The "threadsafe" style re-runs the test binary for each death test, so the fixture's display
    // thread does not upset the fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            display.Lock();
            display.Lock();
        },
        "taken twice");
    // Calling into the display without its lock must abort too.
    EXPECT_DEATH(display.Beep(), "without holding its lock");
}
