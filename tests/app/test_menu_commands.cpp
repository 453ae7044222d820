// The menu bar in the running program: what its entries do through the
// main loop, and the dialogs of the Options menu.
#include <gtest/gtest.h>

#include "app/menu_commands.h"
#include "console/keys.h"
#include "test_panel_wiring_fixture.h"
#include "tui/config.h"

using qv::SortReverse;
using qv::SortSize;
using qv::StyleFull;
using qv::StyleWide;

namespace {

using MenuCommandsTest = ProgramTest;

constexpr unsigned F9 = xk::F1 + 8;

TEST_F(MenuCommandsTest, CommandsSwapPanelsSwapsThem) {
    MakeFile(left_ + "/only-left");
    Start();
    ASSERT_GT(RowOf(0, L"only-left"), 0);
    Key(F9);
    EXPECT_NE(Row(0).find(L"Left    Files    Commands"), std::wstring::npos);
    Type(L"c");
    EXPECT_TRUE(ScreenShows(L"Swap Panels          Ctrl-U"));
    Type(L"s");
    EXPECT_EQ(RowOf(0, L"only-left"), -1);
    EXPECT_GT(RowOf(1, L"only-left"), 0);
}

TEST_F(MenuCommandsTest, SortAndStyleEntriesActOnTheirSide) {
    MakeFile(right_ + "/b", 10);
    MakeFile(right_ + "/a", 20);
    Start();
    Key(F9);
    Key(xk::Left);  // the Right menu
    Type(L"r");
    Type(L"s");  // Size: the larger first
    EXPECT_EQ(panel_base[1].sort_order, SortSize);
    EXPECT_LT(RowOf(1, L"a"), RowOf(1, L"b"));
    Key(F9);
    Key(xk::Left);
    Type(L"r");
    Type(L"v");
    EXPECT_EQ(panel_base[1].sort_order, SortSize + SortReverse);
    Key(F9);
    Type(L"l");
    Type(L"w");
    EXPECT_EQ(panel_base[0].style, StyleWide);
    EXPECT_EQ(panel_base[1].style, StyleFull);
}

TEST_F(MenuCommandsTest, OptionTogglesFlipTheirSettings) {
    Start();
    const bool hidden = config.Hidden;
    const bool tag_dirs = config.TagDirs;
    Key(F9);
    Type(L"o");
    Type(L"h");
    Key(F9);
    Type(L"o");
    Type(L"t");
    EXPECT_NE(config.Hidden, hidden);
    EXPECT_NE(config.TagDirs, tag_dirs);
}

TEST_F(MenuCommandsTest, EnabledEntriesAreThoseWithACommand) {
    const struct {
        int result;
        bool available;
    } cases[] = {
        {kbF7, true},                   // bound in the loop's table
        {kbCtrlU, true},                // a panel key
        {kbCtrlA, true},                // File Attributes
        {kbMenuCommand + 0x12C, true},  // Configuration
        {kbMenuCommand + 0x01, true},   // sort by name
        {kbMenuCommand + 0x16, true},   // Tree style
        {kbMenuCommand + 0x00, true},   // Info
        {kbMenuCommand + 0xD0, false},  // Edit Associations
        {kbAltF10, true},               // the tree window
        {kbCtrlQ, true},                // directory sizes
    };
    for (const auto& c : cases)
        EXPECT_EQ(menu_result_available(c.result), c.available) << std::hex << c.result;
}

TEST_F(MenuCommandsTest, FilterRefusesASyntaxErrorAndTakesAGoodMask) {
    MakeFile(left_ + "/keep.txt");
    MakeFile(left_ + "/drop.log");
    Start();
    Key(F9);
    Type(L"l");
    Type(L"l");  // Filter
    EXPECT_TRUE(ScreenShows(L"Filter for left panel"));
    Type(L"(*.txt");
    Key(xk::Return);
    EXPECT_TRUE(ScreenShows(L"Syntax error in expression"));
    Key(xk::Return);  // the message goes, the dialog stays
    EXPECT_TRUE(ScreenShows(L"Filter for left panel"));
    Key(xk::End);
    Type(L")");
    Key(xk::Return);
    EXPECT_EQ(panel_base[0].filter, Westring(L"(*.txt)"));
    EXPECT_GT(RowOf(0, L"keep.txt"), 0);
    EXPECT_EQ(RowOf(0, L"drop.log"), -1);
    // Esc leaves the filter as it is.
    Key(F9);
    Type(L"l");
    Type(L"l");
    Type(L"*");
    Key(xk::Escape);
    EXPECT_EQ(panel_base[0].filter, Westring(L"(*.txt)"));
}

}  // namespace
