// Start-up of both panels, their windows, the sort keys and commands, the
// style command, and the settings written back to the configuration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "console/keys.h"
#include "panel_test_support.h"
#include "panels/paint.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"

using qv::Config;
using qv::DirectoryHighColour;
using qv::InfoPanel;
using qv::init_panels;
using qv::paint_panels;
using qv::panel_sort_key;
using qv::reset_panels;
using qv::set_style;
using qv::SortName;
using qv::SortReverse;
using qv::SortSize;
using qv::SortTime;
using qv::SortUnsorted;
using qv::store_panel_settings;
using qv::StyleBrief;
using qv::StyleUnix;
using qv::StyleWide;

namespace {

class PanelSetup : public ::testing::Test {
protected:
    void SetUp() override {
        standard_screen_config();
        reset_panels();
        for (const char* name : {"c", "a", "b"})
            left.file(name, 1);
        right.file("r", 1);
    }
    void TearDown() override { reset_panels(); }

    ScratchTree left;
    ScratchTree right;
    HeadlessScreen screen;
};

// The settings are written into the global config before init_panels, which reads them while it
// opens the panels; the left panel gets Brief, the right a reversed name sort and a filter, and
// StartupSide 'R' is why currpanel ends up 1.
TEST_F(PanelSetup, BothPanelsOpenOnTheirDirectoriesInTheirSettings) {
    config.LeftStyle = StyleBrief;
    config.RightSort = SortReverse + SortName;
    config.RightFilter = L"*.none";
    config.StartupSide = L'R';
    init_panels(left.wpath(), right.wpath());

    const PANEL& l = panel_base[0];
    const PANEL& r = panel_base[1];
    EXPECT_EQ(std::wstring(l.path.c_str()), std::wstring(left.wpath().c_str()));
    EXPECT_EQ(std::wstring(l.shown_directory.c_str()), std::wstring(left.wpath().c_str()));
    EXPECT_EQ(names_of(l), L".. a b c");
    EXPECT_EQ(l.style, StyleBrief);
    // Brief lays the panel out in three columns of 19 entry rows, so one page holds 3 * 19 = 57
    // entries.
    EXPECT_EQ(l.page_size, 3 * 19);
    EXPECT_EQ(names_of(r), L"..");  // the filter leaves no file
    EXPECT_EQ(r.sort_order, SortReverse + SortName);
    EXPECT_EQ(currpanel, 1);
    ASSERT_TRUE(l.window && r.window);
    // The right panel's window covers its half of the screen.
    EXPECT_EQ(r.window->X1(), 40);
    EXPECT_EQ(r.window->X2(), 79);
    EXPECT_EQ(r.window->Y2(), 22);
    EXPECT_EQ(screen.row(0)[40], 0x2554);
    EXPECT_EQ(screen.display().Title(), "Quivel/L V2.40-dev");
    // The current panel has its cursor bar.
    EXPECT_EQ(screen.attr(41, 1), config.Colours[DirectoryHighColour]);
    EXPECT_EQ(screen.display().CheckImage(), "");
}

// Only config.Right is set and both paths passed in are empty, so the left panel falls back to the
// working directory and the right one to the saved directory.
TEST_F(PanelSetup, SavedDirectoriesAndTheWorkingDirectoryAreTheFallbacks) {
    config.Right = right.wpath();
    // get_current_dir_name returns memory from malloc, so the name is copied into a std::string
    // before it is freed.
    char* here = get_current_dir_name();
    const std::string cwd = here;
    free(here);
    init_panels(Westring(), Westring());
    EXPECT_EQ(std::wstring(panel_base[0].path.c_str()), std::wstring(Westring(cwd.c_str()).c_str()));
    EXPECT_EQ(std::wstring(panel_base[1].path.c_str()), std::wstring(right.wpath().c_str()));
    EXPECT_EQ(currpanel, 0);
}

// With RightShowing off, init_panels gives the right panel no window and only marks it for
// reading; making it visible and painting creates the window and reads the listing.
TEST_F(PanelSetup, AHiddenPanelGetsNoWindowUntilShown) {
    config.RightShowing = false;
    init_panels(left.wpath(), right.wpath());
    PANEL& r = panel_base[1];
    EXPECT_FALSE(r.window);
    EXPECT_TRUE(r.read_pending);
    r.visible = true;
    paint_panels();
    ASSERT_TRUE(r.window);
    EXPECT_EQ(names_of(r), L".. r");
}

// "big" is 5000 bytes and a, b, c are 1 byte each, so a size sort puts "big" first; the cursor is
// put on "b" to show that every re-sort below keeps it on that name rather than on its old index.
TEST_F(PanelSetup, SortingAgainKeepsTheCursorOnItsName) {
    left.file("big", 5000);
    init_panels(left.wpath(), right.wpath());
    PANEL& p = panel_base[0];
    p.cursor = index_of(p, L"b");
    set_sort(&p, SortSize);
    EXPECT_EQ(names_of(p), L".. big a b c");
    EXPECT_STREQ(p.current()->name(), L"b");
    EXPECT_EQ(config.LeftSort, SortSize);
    // Through the keys: Ctrl-F3 name, Ctrl-F8 reverse.
    EXPECT_TRUE(panel_sort_key(kbCtrlF3));
    EXPECT_EQ(names_of(p), L".. a b big c");
    EXPECT_TRUE(panel_sort_key(kbCtrlF8));
    EXPECT_EQ(p.sort_order, SortReverse + SortName);
    EXPECT_EQ(names_of(p), L".. c big b a");
    EXPECT_STREQ(p.current()->name(), L"b");
    EXPECT_TRUE(panel_sort_key(kbCtrlF8));
    EXPECT_EQ(p.sort_order, SortName);
    // Ctrl-F9 and Ctrl-Shift-F3 are not sort keys here, so panel_sort_key returns false for them.
    EXPECT_FALSE(panel_sort_key(kbCtrlF9));
    EXPECT_FALSE(panel_sort_key(kbCtrlShiftF3));
}

// The file "new" is created after the panels were read, so it can only show up if choosing the
// unsorted order reads the directory again.
TEST_F(PanelSetup, UnsortedReadsTheDirectoryAgain) {
    init_panels(left.wpath(), right.wpath());
    PANEL& p = panel_base[0];
    p.cursor = index_of(p, L"c");
    left.file("new");
    EXPECT_TRUE(panel_sort_key(kbCtrlF7));
    EXPECT_EQ(p.sort_order, SortUnsorted);
    EXPECT_GE(index_of(p, L"new"), 0);
    EXPECT_STREQ(p.current()->name(), L"c");
    EXPECT_STREQ(p.entries[0]->name(), L"..");
}

TEST_F(PanelSetup, EverySortKeyPicksItsOrder) {
    init_panels(left.wpath(), right.wpath());
    // Ctrl-F3 to Ctrl-F7 are expected to select the orders 0 to 4 in turn.
    const int keys[] = {kbCtrlF3, kbCtrlF4, kbCtrlF5, kbCtrlF6, kbCtrlF7};
    for (int order = 0; order < 5; ++order) {
        ASSERT_TRUE(panel_sort_key(keys[order]));
        EXPECT_EQ(panel_base[0].sort_order, order);
    }
    // The key sorts the current panel only.
    EXPECT_EQ(panel_base[1].sort_order, SortName);
}

// set_style repaints at once, so the screen can be checked right after each call.
TEST_F(PanelSetup, StyleChangesRepaintInTheNewLayout) {
    init_panels(left.wpath(), right.wpath());
    PANEL& p = panel_base[0];
    set_style(&p, StyleWide);
    EXPECT_EQ(screen.row(2)[9], 0x2502);  // size 8 then the name
    // In Brief the 38 columns inside the frame split as 12 + 1 + 12 + 1 + 12, so the first divider
    // falls at column 13 and the second at 26.
    set_style(&p, StyleBrief);
    EXPECT_EQ(p.page_size, 57);
    EXPECT_EQ(screen.row(2)[13], 0x2502);
}

// The panels' state is stored into a copy of the config, so the global config the other tests rely
// on stays untouched.
TEST_F(PanelSetup, TheStateGoesBackIntoTheConfiguration) {
    init_panels(left.wpath(), right.wpath());
    panel_base[0].style = StyleUnix;
    panel_base[0].filter = L"*.c";
    panel_base[1].visible = false;
    panel_base[1].panel_type = InfoPanel;
    panel_base[1].sort_order = SortTime;
    Config saved = config;
    store_panel_settings(saved);
    EXPECT_EQ(saved.LeftStyle, StyleUnix);
    EXPECT_EQ(std::wstring(saved.LeftFilter.c_str()), L"*.c");
    // The left panel was visible after init_panels and was not changed, so LeftShowing must come
    // out true, while the right one was hidden by hand.
    EXPECT_TRUE(saved.LeftShowing);
    EXPECT_FALSE(saved.RightShowing);
    EXPECT_EQ(saved.RightType, InfoPanel);
    EXPECT_EQ(saved.RightSort, SortTime);
}

// After the right panel is removed its half of the screen is blank again, while the left panel's
// frame at column 0 is still drawn.
TEST_F(PanelSetup, RemovingAPanelGivesTheScreenBack) {
    init_panels(left.wpath(), right.wpath());
    remove_panel(&panel_base[1]);
    EXPECT_EQ(screen.row(0)[40], L' ');
    EXPECT_EQ(screen.row(0)[0], 0x2554);
}

}  // namespace
