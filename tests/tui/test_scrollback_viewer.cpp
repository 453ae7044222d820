/*
 * Checks the scroll-back viewer, which shows the stored console lines followed by the current
 * screen and lets keys page through both. The fixture writes a numbered label on each of the 25
 * screen rows and clears the shared ScrollBack store before and after each test. AddLines appends
 * numbered lines padded to 80 cells. Line reads a screen row without its trailing blanks, so
 * expectations stay short.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/scrollback.h"
#include "tui/scrollback_viewer.h"
#include "tui_fixture.h"

namespace {

class ScrollBackViewerTest : public TuiTest {
protected:
    void SetUp() override {
        TuiTest::SetUp();
        config.Clock = false;
        ScrollBack.Clear();
        ScrollBack.SetEnabled(true);
        for (int y = 0; y < 25; ++y)
            con->PutStringAt(0, y, (L"screen " + std::to_wstring(y)).c_str(), 0x1B);
    }
    void TearDown() override {
        TuiTest::TearDown();
        ScrollBack.Clear();
    }

    void AddLines(int n) {
        for (int i = 0; i < n; ++i) {
            CellString line((L"line " + std::to_wstring(i)).c_str(), 0x07);
            ScrollBack.Add(line.pad(80));
        }
    }
    std::wstring Line(int y) {
        std::wstring s = Row(y);
        // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // row is erased and the result is empty.
        s.erase(s.find_last_not_of(L' ') + 1);
        return s;
    }
};

// 100 stored lines and the 23 rows above the command line: a page shows
// 25 of them, PgUp and PgDn move by 23.
TEST_F(ScrollBackViewerTest, PagesThroughTheLinesAndTheScreen) {
    AddLines(100);
    const std::wstring before = Screen();
    // Opened at the end, the viewer shows the last two stored lines and then screen rows 0 to 22,
    // the 23 rows above the command line.
    Program([] { ShowScrollBack(); });
    EXPECT_EQ(Line(0), L"line 98");
    EXPECT_EQ(Line(1), L"line 99");
    EXPECT_EQ(Line(2), L"screen 0");
    EXPECT_EQ(Line(24), L"screen 22");
    EXPECT_EQ(Attr(0, 0), 0x07);  // the lines keep their colours
    EXPECT_EQ(Attr(79, 0), 0x07);

    struct Step {
        int key;
        const wchar_t* top;
    };
    const Step steps[] = {
        {kbPgUp, L"line 75"}, {kbUp, L"line 74"},   {kbHome, L"line 0"},  {kbUp, L"line 0"},
        {kbPgUp, L"line 0"},  {kbPgDn, L"line 23"}, {kbDown, L"line 24"}, {kbEnd, L"line 98"},
        {kbDown, L"line 98"}, {kbPgDn, L"line 98"}, {kbUp, L"line 97"},   {kbDown, L"line 98"},
    };
    for (const Step& step : steps) {
        Press({step.key});
        EXPECT_EQ(Line(0), step.top) << "after key " << std::hex << step.key;
    }
    Press({kbUp});
    EXPECT_EQ(Line(0), L"line 97");
    EXPECT_EQ(Line(1), L"line 98");
    EXPECT_EQ(Line(24), L"screen 21");

    Finish({kbEsc});
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(ScrollBack.Count(), 100u);
}

TEST_F(ScrollBackViewerTest, FewerLinesThanTheScreenMakeEndAndPgDnDoNothing) {
    // With no stored lines the 23 screen rows fit on one page, so End, PgDn and Down change
    // nothing and must redraw no row.
    Program([] { ShowScrollBack(); });
    EXPECT_EQ(Line(0), L"screen 0");
    EXPECT_EQ(Line(22), L"screen 22");
    EXPECT_EQ(Line(23), L"");
    display.ResetCounters();
    Press({kbEnd, kbPgDn, kbDown});
    EXPECT_EQ(display.RowsDrawn(), 0);
    EXPECT_EQ(Line(0), L"screen 0");
    Finish({kbEsc});
    EXPECT_EQ(ScrollBack.Count(), 0u);
}

TEST_F(ScrollBackViewerTest, TheWholeScreenIsTheSelectionZoneMeanwhile) {
    // While the viewer runs, the selection zone covers the whole 80 x 25 screen. The earlier zone
    // returns after Esc and reads back as x2 9 and y2 1.
    con->SetSelectionZone(0, 0, 10, 2);
    Program([] { ShowScrollBack(); });
    CConsole::Rect zone;
    con->GetSelectionZone(zone);
    EXPECT_EQ(zone.x2, 79);
    EXPECT_EQ(zone.y2, 24);
    Finish({kbEsc});
    con->GetSelectionZone(zone);
    EXPECT_EQ(zone.x2, 9);
    EXPECT_EQ(zone.y2, 1);
}

TEST_F(ScrollBackViewerTest, DoesNothingWhenSwitchedOff) {
    // With ConsoleScrollback off the viewer returns at once, leaving both the screen and the
    // stored lines as they were.
    config.ConsoleScrollback = false;
    AddLines(100);
    const std::wstring before = Screen();
    ShowScrollBack();  // returns at once: nothing waits for a key
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(ScrollBack.Count(), 100u);
}

}  // namespace
