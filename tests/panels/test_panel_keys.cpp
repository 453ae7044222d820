// The panel keys of the main loop that are neither movement nor tagging:
// switching and hiding panels, hidden files, re-reading, the quick ways to
// other directories, and which keys are left to the command line.
#include "test_navigation_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tui/title.h"

using namespace qv;

namespace {

class PanelKeys : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        dir.Write("file.txt", "x");
        dir.Write(".hidden", "h");
        MakeDir(dir / "sub");
        config.Hidden = false;
        Open(0, dir.path());
        Open(1, (dir / "sub").c_str());
    }

    bool Blank(int y, int x1, int x2) {
        const std::wstring row = Row(y);
        return row.substr(x1, x2 - x1).find_first_not_of(L' ') == std::wstring::npos;
    }

    ScratchDir dir;
};

TEST_F(PanelKeys, TabSwitchesToAVisibleOtherPanel) {
    Key(kbTab);
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(Attr(41, 1), config.Colours[DirectoryHighColour]);  // the bar moved to ".." on the right
    Key(kbShiftTab);
    EXPECT_EQ(currpanel, 0);

    Key(kbCtrlP);  // the right panel goes
    EXPECT_FALSE(Right().visible);
    EXPECT_TRUE(Blank(5, 40, 80));
    Key(kbTab);
    EXPECT_EQ(currpanel, 0);  // not to a hidden panel
    Key(kbCtrlP);
    EXPECT_TRUE(Right().visible);
    EXPECT_FALSE(Blank(0, 40, 80));
}

TEST_F(PanelKeys, CtrlF1AndF2ToggleOnePanelEach) {
    Key(kbCtrlF1);  // the current one goes: the other takes over
    EXPECT_FALSE(Left().visible);
    EXPECT_EQ(currpanel, 1);
    Key(kbCtrlF2);
    EXPECT_FALSE(Right().visible);
    EXPECT_TRUE(Blank(0, 0, 80));
    Key(kbCtrlF1);
    EXPECT_TRUE(Left().visible);
    EXPECT_FALSE(Blank(0, 0, 40));
}

TEST_F(PanelKeys, CtrlGGoesToTheTargetOfALink) {
    symlink((dir / "sub").c_str(), (dir / "to_sub").c_str());
    symlink((dir / "file.txt").c_str(), (dir / "sub/to_file").c_str());
    read_panel(&Left());
    const int link = IndexOf(Left(), L"to_sub");
    ASSERT_GE(link, 0);
    move_cursor_to(link);
    Key(kbCtrlG);
    EXPECT_EQ(fncompare(Left().path.c_str(), Right().path.c_str()), 0);  // into the directory

    move_cursor_to(IndexOf(Left(), L"to_file"));
    Key(kbCtrlG);
    EXPECT_EQ(fncompare(Left().path.c_str(), Westring(dir.path().c_str()).c_str()), 0);
    EXPECT_EQ(CurrentName(Left()), L"file.txt");  // beside the file, on it

    EXPECT_TRUE(Key(kbCtrlG).consumed);  // no link: nothing happens
    EXPECT_EQ(CurrentName(Left()), L"file.txt");
}

TEST_F(PanelKeys, CtrlOAndEscHideAndShowThePanels) {
    Key(kbCtrlP);  // only the left one shows
    Key(kbCtrlO);
    EXPECT_FALSE(Left().visible);
    EXPECT_FALSE(Right().visible);
    EXPECT_TRUE(Blank(0, 0, 80));
    CConsole::Rect zone;
    con->GetSelectionZone(zone);
    EXPECT_FALSE(zone.Empty());
    EXPECT_FALSE(Key(kbUp).consumed);  // no panel: the history's key
    EXPECT_FALSE(Key(kbHome).consumed);

    Key(kbCtrlO);  // back as they were
    EXPECT_TRUE(Left().visible);
    EXPECT_FALSE(Right().visible);
    con->GetSelectionZone(zone);
    EXPECT_TRUE(zone.Empty());

    config.EscPanelSwitch = true;
    _MEVENT event;
    EXPECT_FALSE(keys.handle(kbEsc, event, false).consumed);  // a line to empty first
    EXPECT_TRUE(Left().visible);
    EXPECT_TRUE(keys.handle(kbEsc, event, true).consumed);
    EXPECT_FALSE(Left().visible);
    keys.handle(kbEsc, event, true);
    EXPECT_TRUE(Left().visible);

    config.EscPanelSwitch = false;
    Left().quick_search = L"fi";
    EXPECT_FALSE(keys.handle(kbEsc, event, true).consumed);
    EXPECT_TRUE(Left().visible);
    EXPECT_TRUE(Left().quick_search.empty());
}

// While a command holds the window title, switching panels leaves it.
TEST_F(PanelKeys, SwitchingPanelsLeavesATitleACommandHolds) {
    set_title(Westring(L"a command"));
    const std::string held = display.Title();
    layers.title_held = true;
    Key(kbTab);
    layers.title_held = false;
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(display.Title(), held);
    Key(kbTab);
    EXPECT_NE(display.Title(), held);
}

TEST_F(PanelKeys, CtrlHShowsHiddenFilesAndCtrlRReadsAgain) {
    EXPECT_EQ(IndexOf(Left(), L".hidden"), -1);
    Key(kbCtrlH);
    EXPECT_TRUE(config.Hidden);
    EXPECT_GE(IndexOf(Left(), L".hidden"), 0);
    Key(kbCtrlH);
    EXPECT_EQ(IndexOf(Left(), L".hidden"), -1);

    // A panel hidden meanwhile shows the new choice when it comes back.
    Open(1, dir.path());
    Key(kbCtrlP);
    Key(kbCtrlH);
    Key(kbCtrlP);
    EXPECT_GE(IndexOf(Right(), L".hidden"), 0);
    Key(kbCtrlH);

    dir.Write("new.txt", "n");
    Key(kbDown);
    Key(kbDown);
    Key(kbIns);  // file.txt tagged
    Key(kbCtrlR);
    EXPECT_GE(IndexOf(Left(), L"new.txt"), 0);
    EXPECT_EQ(Left().tagged_count, 1);  // a re-read keeps the tags
}

TEST_F(PanelKeys, RootOtherPanelAndHome) {
    Key(kbCtrlShiftBackslash);
    EXPECT_EQ(fncompare(Left().path.c_str(), Right().path.c_str()), 0);
    Key(kbCtrlBackslash);
    EXPECT_EQ(fncompare(Left().path.c_str(), L"/"), 0);
    EXPECT_EQ(IndexOf(Left(), L".."), -1);

    const char* old_home = std::getenv("HOME");
    const std::string saved = old_home ? old_home : "";
    setenv("HOME", dir.path().c_str(), 1);
    Key(kbAltHome);
    EXPECT_EQ(fncompare(Left().path.c_str(), Westring(dir.path().c_str()).c_str()), 0);
    setenv("HOME", saved.c_str(), 1);
}

TEST_F(PanelKeys, EnterTakesDirectoriesOnlyWithAnEmptyLine) {
    _MEVENT event;
    Key(kbDown);
    ASSERT_EQ(CurrentName(Left()), L"sub");
    EXPECT_FALSE(keys.handle(kbEnter, event, false).consumed);  // the line runs
    EXPECT_TRUE(keys.handle(kbEnter, event, true).consumed);
    EXPECT_EQ(fncompare(Left().path.c_str(), Right().path.c_str()), 0);
    EXPECT_TRUE(keys.handle(kbEnter, event, true).consumed);  // on ".."
    EXPECT_EQ(CurrentName(Left()), L"sub");

    Key(kbDown);
    ASSERT_EQ(CurrentName(Left()), L"file.txt");
    EXPECT_FALSE(keys.handle(kbEnter, event, true).consumed);  // a file: the command layer's
    EXPECT_FALSE(Key(kbLeft).consumed);                        // Left and Right edit the line in Full style
    EXPECT_FALSE(Key(kbAltRight).consumed);
    EXPECT_FALSE(Key('a').consumed);
    EXPECT_FALSE(Key(kbF5).consumed);
}

}  // namespace
