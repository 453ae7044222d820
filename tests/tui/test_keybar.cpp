/*
 * Tests the function-key bar on the bottom screen row. key_bar_row turns modifier bits into one of
 * eight label rows, and puts_bar draws ten equal-width items from such a row. key_bar_item maps a
 * column to an item, and key_bar_value turns a mouse event on the bar into a key code. The fixture
 * resets the configuration, builds a console on a headless display and publishes it through the
 * global console pointer that puts_bar and the click tests rely on.
 */
#include "tui/keybar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "console/events.h"
#include "console/headless_display.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "tui/config.h"

using namespace qv;

namespace {

class KeyBarTest : public ::testing::Test {
protected:
    // The configuration is reset first, so every test starts from the default colours that
    // ColoursComeFromTheConfiguration then overrides.
    void SetUp() override {
        set_default_config(config);
        con_ = std::make_unique<CConsole>(display_);
        console = con_.get();
    }
    // Every test must leave CheckImage returning an empty string. The global pointer is cleared
    // because con_ is destroyed with the fixture.
    void TearDown() override {
        EXPECT_EQ(display_.CheckImage(), "");
        console = nullptr;
    }

    HeadlessDisplay display_;
    std::unique_ptr<CConsole> con_;
};

// The expected rows add 1 for Alt, 2 for Control and 4 for Shift, so Shift with Alt gives 4 + 1 =
// 5. key_bar_text is indexed as [row][item], so [2][2] is the third label of the Control row.
TEST(KeyBarRow, ModifiersChooseTheRow) {
    const struct {
        unsigned state;
        int row;
    } cases[] = {
        {0, 0},
        {AltMask, 1},
        {ControlMask, 2},
        {ControlMask | AltMask, 3},
        {ShiftMask, 4},
        {ShiftMask | AltMask, 5},
        {ShiftMask | ControlMask, 6},
        {ShiftMask | ControlMask | AltMask, 7},
        {ShiftMask | NumLockMask | LockMask, 4},  // other bits do not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_bar_row(c.state), c.row) << c.state;
    EXPECT_STREQ(key_bar_text[2][2], "3Name");
    EXPECT_STREQ(key_bar_text[5][6], "7FindRC");
}

// At 80 columns each item takes 80 / 10 = 8 cells. Each 16-digit group below holds the eight
// two-digit hex attributes of one item: its number, six label cells and the cell before the next
// item. 10Quit has a two-digit number and no following item.
TEST_F(KeyBarTest, PlainRowAt80Columns) {
    puts_bar(key_bar_text[0]);
    EXPECT_EQ(display_.RowText(24),
              L"1Help   2Menu   3View   4Edit   5Copy   6RenMov 7Mkdir  8Delete 9PullDn 10Quit  ");
    // Numbers and the cell before each item in the Command Line colour (0x07),
    // the rest in the Menu Bar colour (0x30).
    EXPECT_EQ(display_.RowAttrs(24),
              "0730303030303007"    // 1Help
              "0730303030303007"    // 2Menu
              "0730303030303007"    // 3View
              "0730303030303007"    // 4Edit
              "0730303030303007"    // 5Copy
              "0730303030303007"    // 6RenMov
              "0730303030303007"    // 7Mkdir
              "0730303030303007"    // 8Delete
              "0730303030303007"    // 9PullDn
              "0707303030303030");  // 10Quit
}

// Row 3 holds bare numbers here, so the label cells are blank. Cell 7 is the cell before item 2,
// and cell 73 is the second digit of "10" at 72-73.
TEST_F(KeyBarTest, ColoursComeFromTheConfiguration) {
    config.Colours[MenuBarColour] = 0x1E;
    config.Colours[CommandLineColour] = 0x4F;
    puts_bar(key_bar_text[3]);
    EXPECT_EQ(display_.RowText(24).substr(0, 17), L"1       2       3");
    EXPECT_EQ(display_.AttrAt(0, 24), 0x4F);
    EXPECT_EQ(display_.AttrAt(1, 24), 0x1E);
    EXPECT_EQ(display_.AttrAt(7, 24), 0x4F);
    EXPECT_EQ(display_.AttrAt(73, 24), 0x4F);
    EXPECT_EQ(display_.AttrAt(74, 24), 0x1E);
}

// 135 / 10 = 13 cells per item, so ten items cover 130 cells, and the "#####" written at 130-134
// must survive. Item 10 starts at 9 * 13 = 117. Cell 12 is the cell before item 2, and cell 11 is
// label padding.
TEST_F(KeyBarTest, WideScreenWritesOnlyTenWholeItems) {
    console->SetSize(135, 25);  // items of 13 cells; the last 5 cells stay
    console->PutStringAt(130, 24, L"#####", 0x02);
    puts_bar(key_bar_text[4]);
    const std::wstring row = display_.RowText(24);
    EXPECT_EQ(row.substr(0, 26), L"1Manual      2MnMenu      ");
    EXPECT_EQ(row.substr(117, 13), L"10MenuRe     ");
    EXPECT_EQ(row.substr(130), L"#####");
    EXPECT_EQ(display_.AttrAt(12, 24), 0x07);
    EXPECT_EQ(display_.AttrAt(11, 24), 0x30);
}

// Item 1 writes eleven characters from cell 0, but item 2 starts at cell 8 and overwrites the
// spill, leaving "1ABCDEFG". Item 10 is clipped at the screen edge to 80 - 72 = 8 cells.
TEST_F(KeyBarTest, LabelsRunningIntoTheNextItemAreOverwritten) {
    const char* const long_labels[10] = {"1ABCDEFGHIJ", "2Two", "3", "4", "5",
                                         "6",           "7",    "8", "9", "10ABCDEFGHIJ"};
    puts_bar(long_labels);
    const std::wstring row = display_.RowText(24);
    EXPECT_EQ(row.substr(0, 12), L"1ABCDEFG2Two");
    EXPECT_EQ(display_.AttrAt(7, 24), 0x07);  // the cell before item 2, though it holds a letter
    EXPECT_EQ(row.substr(72), L"10ABCDEF");   // not beyond the last item
}

struct ClickCase {
    int x;
    int type;
    unsigned shift;
    int key;
};

// A left release gives the plain F-key of the item under x. Modifiers pick Alt, else Shift, else
// Control. Every right-button event listed gives the Alt variant whatever the modifiers. y is 24,
// the bottom row of the 25-row screen.
TEST_F(KeyBarTest, ClickValueByColumnButtonAndModifiers) {
    const ClickCase cases[] = {
        {0, _MEVENT::LeftRelease, 0, kbF1},
        {6, _MEVENT::LeftRelease, 0, kbF1},
        {7, _MEVENT::LeftRelease, 0, kbF2},  // the cell before "2Menu"
        {8, _MEVENT::LeftRelease, 0, kbF2},
        {71, _MEVENT::LeftRelease, 0, kbF10},
        {79, _MEVENT::LeftRelease, 0, kbF10},
        {20, _MEVENT::LeftRelease, AltMask, kbAltF3},
        {20, _MEVENT::LeftRelease, ShiftMask, kbShiftF3},
        {20, _MEVENT::LeftRelease, ControlMask, kbCtrlF3},
        {20, _MEVENT::LeftRelease, ShiftMask | AltMask, kbAltF3},        // Alt wins
        {20, _MEVENT::LeftRelease, ShiftMask | ControlMask, kbShiftF3},  // then Shift
        {20, _MEVENT::RightRelease, 0, kbAltF3},
        {20, _MEVENT::RightRelease, ShiftMask, kbAltF3},
        {20, _MEVENT::RightPress, ControlMask, kbAltF3},
        {79, _MEVENT::RightRelease, 0, kbAltF10},
    };
    for (const ClickCase& c : cases) {
        _MEVENT m;
        m.x = c.x;
        m.y = 24;
        m.type = c.type;
        // The event's shift field is 16 bits wide, so the mask is narrowed explicitly.
        m.shift = static_cast<std::uint16_t>(c.shift);
        EXPECT_EQ(key_bar_value(m), c.key) << "x " << c.x << " type " << c.type << " shift " << c.shift;
    }
}

// The expected items match (x + 1) / (width / 10) capped at 9. At 80 columns, x = 7 gives 8 / 8 =
// 1 and x = 79 gives 10, capped to 9. At 132 columns, x = 12 gives 13 / 13 = 1.
TEST(KeyBarItem, ItemOfAColumn) {
    EXPECT_EQ(key_bar_item(0, 80), 0);
    EXPECT_EQ(key_bar_item(6, 80), 0);
    EXPECT_EQ(key_bar_item(7, 80), 1);
    EXPECT_EQ(key_bar_item(70, 80), 8);
    EXPECT_EQ(key_bar_item(71, 80), 9);
    EXPECT_EQ(key_bar_item(79, 80), 9);
    EXPECT_EQ(key_bar_item(12, 132), 1);  // items of 13 cells
    EXPECT_EQ(key_bar_item(131, 132), 9);
}

}  // namespace
