// The menu bar: the pull-downs' texts, ticks and disabled entries, the keys
// and the mouse.
#include "tui/menu.h"

#include "console/keys.h"
#include "tui/tui_fixture.h"
#include "tui/win.h"

using namespace qv;

namespace {

constexpr int cmd(int n) { return kbMenuCommand + n; }

class MenuTest : public TuiTest {
protected:
    // Runs the menu on the program thread; the result lands in result.
    void Open(int side, bool reopen = false) {
        Program([this, side, reopen] { result = menu(side, reopen, context); });
    }
    // The text of a pull-down's entry row as drawn (tick column first).
    std::wstring EntryRow(int title_x, int width, int entry) { return Text(title_x + 1, 2 + entry, width); }

    MenuContext context;
    int result = -1;
};

// Every pull-down shows its entries in order, framed below its title.
TEST_F(MenuTest, EachPullDownShowsItsEntriesBelowItsTitle) {
    struct Row {
        int entry;
        const wchar_t* text;
    };
    const struct {
        int title_x;
        int width;
        std::initializer_list<int> keys;  // from the Left pull-down
        std::initializer_list<Row> rows;
    } cases[] = {
        {2,
         21,
         {},
         {{0, L" Brief       AlSh-F1"},
          {5, L" Info        Ctrl-L"},
          {7, L" On/Off      Ctrl-F1"},
          {8,
           L" \u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
           L"\u2500\u2500\u2500\u2500 "},
          {18, L" Drive       Alt-F1  "}}},
        {10,
         27,
         {kbRight},
         {{0, L" Manual       Shift-F1"},
          {13, L" Compress Files"},
          {18, L" Restore Sel'n  Alt-Grey +"},
          {20, L" Quit               F10"}}},
        {19,
         30,
         {kbRight, kbRight},
         {{0, L" Tree                 Alt-F10"},
          {4, L" Directory History    Alt-\\"},
          {14, L" Edit User Menu"}}},
        {31, 25, {kbLeft, kbLeft}, {{0, L" Configuration"}, {12, L" Save Setup      Shft-F9"}}},
        {42, 21, {kbLeft}, {{7, L" On/Off      Ctrl-F2"}, {18, L" Drive       Alt-F2"}}},
    };
    context.panels[0] = context.panels[1] = {true, StyleUnix, SortName};
    for (const auto& c : cases) {
        QueueKeys({kbEnter});
        QueueKeys(c.keys);
        Open(0);
        EXPECT_EQ(Char(c.title_x, 1), FrameTopLeft);
        EXPECT_EQ(Char(c.title_x + c.width + 1, 1), FrameTopRight);
        for (const Row& row : c.rows) {
            const std::wstring expected(row.text);
            EXPECT_EQ(EntryRow(c.title_x, c.width, row.entry).substr(0, expected.size()), expected);
        }
        Finish({kbEsc, kbEsc});
        EXPECT_EQ(result, 0);
    }
}

TEST_F(MenuTest, TheBarHighlightsTheOpenTitle) {
    Open(1);
    EXPECT_EQ(Row(0).substr(0, 51), L"    Left    Files    Commands    Options    Right  ");
    EXPECT_EQ(Attr(44, 0), config.Colours[MenuHighlightColour]);
    EXPECT_EQ(Attr(4, 0), config.Colours[MenuBarColour]);
    EXPECT_EQ(Attr(42, 0), config.Colours[MenuHighlightColour]);
    EXPECT_NE(Char(42, 1), FrameTopLeft) << "no pull-down yet";
    Finish({kbEsc});
    EXPECT_EQ(result, 0);
}

TEST_F(MenuTest, TicksFollowThePanelsAndTheOptions) {
    context.panels[0] = {true, StyleBrief, SortTime + SortReverse};
    context.panels[1] = {false, StyleFull, SortSize};
    config.Hidden = true;
    config.Clock = false;
    QueueKeys({kbEnter});
    Open(0);
    const struct {
        int entry;
        bool ticked;
    } left[] = {{0, true}, {1, false}, {5, false}, {9, false}, {11, true}, {14, true}, {12, false}};
    for (const auto& e : left)
        EXPECT_EQ(Char(3, 2 + e.entry), e.ticked ? TickMark : L' ') << e.entry;
    Press({kbLeft});  // Right menu: the info panel, sorted by size
    const struct {
        int entry;
        bool ticked;
    } right[] = {{1, false}, {5, true}, {12, true}, {14, false}};
    for (const auto& e : right)
        EXPECT_EQ(Char(43, 2 + e.entry), e.ticked ? TickMark : L' ') << e.entry;
    Press({kbLeft});  // Options
    EXPECT_EQ(Char(32, 2 + 4), TickMark) << "Hidden Files";
    EXPECT_EQ(Char(32, 2 + 7), L' ') << "Clock";
    Finish({kbEsc, kbEsc});
}

TEST_F(MenuTest, EntriesWithoutACommandAreDisabled) {
    context.available = [](int result) { return result != kbF3; };
    QueueKeys({kbRight, kbEnter});
    Open(0);
    const int menu_colour = config.Colours[MenuColour];
    const int disabled = (menu_colour & 0xF0) | (config.Colours[DisabledMenuColour] & 0x0F);
    EXPECT_EQ(Attr(12, 4), disabled) << "View";
    EXPECT_EQ(Attr(14, 5), menu_colour) << "Edit";
    const int quick = (menu_colour & 0xF0) | (config.Colours[MenuQuickKeyColour] & 0x0F);
    EXPECT_EQ(Attr(12, 5), quick) << "the E of Edit";
    // Neither its letter, Enter on it nor a click chooses it.
    Press({'v', kbDown, kbDown});
    EXPECT_EQ(Attr(14, 4),
              (config.Colours[MenuHighlightColour] & 0xF0) | (config.Colours[DisabledMenuColour] & 0x0F));
    Press({kbEnter});
    QueueClick(15, 4);
    Idle();
    Finish({'e'});
    EXPECT_EQ(result, kbF4);
}

TEST_F(MenuTest, KeysMoveSkipSeparatorsWrapAndChoose) {
    const struct {
        std::initializer_list<int> keys;
        int result;
    } cases[] = {
        {{kbEnter, kbEnter}, cmd(0x0D)},     // Brief
        {{kbDown, kbUp, kbEnter}, kbAltF1},  // Up from the first wraps to Drive
        {{kbDown, kbDown, kbDown, kbDown, kbDown, kbDown, kbDown, kbDown, kbDown, kbEnter},
         cmd(0x01)},  // past the separator
        {{kbDown, kbEnd, kbEnter}, kbAltF1},
        {{kbRight, kbEnter, 'q'}, kbF10},  // Files, then its hot letter
        {{kbRight, kbEnter, 'Q'}, kbF10},
        {{'c', 's'}, kbCtrlU},                         // a title's letter on the bar
        {{kbLeft, kbLeft, kbEnter, 'u'}, cmd(0x136)},  // Options, Thousand Separator
        {{kbLeft, kbEnter, 'u'}, cmd(0x0B)},           // Left wraps to Right: Unsorted
        {{kbLeft, kbDown, kbRight, 'n'}, cmd(0x01)},   // and Right to Left, still pulled down
        {{kbEnter, kbEsc, kbEsc}, 0},
    };
    for (const auto& c : cases) {
        QueueKeys(c.keys);
        EXPECT_EQ(menu(0, false, context), c.result) << std::hex << c.result;
    }
}

TEST_F(MenuTest, ShiftF10ReopensTheLastEntry) {
    QueueKeys({kbRight, kbRight, kbEnter, kbDown, kbDown, kbEsc, kbEsc});
    EXPECT_EQ(menu(0, false, context), 0);
    Open(1, true);
    EXPECT_EQ(Attr(23, 4), config.Colours[MenuHighlightColour]) << "History is selected";
    Finish({kbEnter});
    EXPECT_EQ(result, kbAltF8);
}

TEST_F(MenuTest, TheMouseSwitchesPullsDownAndChooses) {
    // A click on a title pulls it down; a click on an entry chooses it.
    QueueClick(21, 0);
    QueueClick(25, 2 + 7);  // Swap Panels
    EXPECT_EQ(menu(0, false, context), kbCtrlU);
    // A press on the bar, a drag down the pull-down and a release there.
    display.Press(12, 0, 1);
    display.Motion(12, 3, 1);
    display.Motion(12, 6, 1);
    display.Release(12, 6, 1);
    EXPECT_EQ(menu(0, false, context), kbF5);
    // A release outside leaves the menu.
    QueueKeys({kbEnter});
    QueueClick(70, 20);
    EXPECT_EQ(menu(0, false, context), 0);
}

}  // namespace
