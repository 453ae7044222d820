// The mouse over the panels: clicks, double clicks, right-button tagging
// and dragging, the wheel, and the auto-scroll on the frame rows.
#include "test_navigation_fixture.h"

#include <cstdio>

#include "panels/panel_mouse.h"

namespace {

class PanelMouseTest : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        MakeNumberedDirs(root.path(), 40);
        root.Write("file.txt", "x");
        config.ScrollDelay = 50;
        Open(0, root.path());
        Open(1, root.path());
    }

    static _MEVENT At(int type, int x, int y) {
        _MEVENT e;
        e.type = type;
        e.x = x;
        e.y = y;
        return e;
    }

    ScratchDir root;
    qv::PanelMouse mouse;
};

TEST_F(PanelMouseTest, ClicksWheelAndRightButtonTagging) {
    _MEVENT click = At(_MEVENT::LeftPress, 45, 6);
    EXPECT_TRUE(mouse.handle(click).consumed);  // the right panel becomes current, entry 5
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(CurrentName(Right()), L"d04");
    EXPECT_EQ(Attr(41, 6), config.Colours[qv::DirectoryHighColour]);

    _MEVENT right = At(_MEVENT::RightPress, 45, 3);
    mouse.handle(right);
    EXPECT_TRUE(Right().entries[2]->tagged);
    right = At(_MEVENT::RightDrag, 45, 4);
    mouse.handle(right);  // the drag gives the press's state
    EXPECT_TRUE(Right().entries[3]->tagged);
    right = At(_MEVENT::RightPress, 45, 4);
    mouse.handle(right);  // untags, and a drag now untags
    right = At(_MEVENT::RightDrag, 45, 3);
    mouse.handle(right);
    EXPECT_EQ(Right().tagged_count, 0);
    right = At(_MEVENT::RightPress, 45, 1);
    mouse.handle(right);  // ".." takes no tag
    EXPECT_EQ(Right().tagged_count, 0);

    _MEVENT wheel = At(_MEVENT::WheelMove, 45, 6);
    wheel.wheel = -1;
    mouse.handle(wheel);
    EXPECT_EQ(Right().current_index(), 3);
    wheel.wheel = 1;
    mouse.handle(wheel);
    mouse.handle(wheel);
    EXPECT_EQ(Right().current_index(), 0);

    _MEVENT command_line = At(_MEVENT::LeftPress, 5, 23);
    EXPECT_FALSE(mouse.handle(command_line).consumed);
    Open(0, (root / "d00").c_str());  // only ".."
    _MEVENT past = At(_MEVENT::LeftPress, 5, 5);
    mouse.handle(past);  // past the last entry: nothing, not even the panel
    EXPECT_EQ(currpanel, 1);
    EXPECT_EQ(Left().current_index(), 0);
    EXPECT_EQ(qv::entry_at(0, 5, 5), -1);
}

// The pointer's events may skip rows: the drag still passed the entries
// in between, and gives each of them the press's state.
TEST_F(PanelMouseTest, RightDragTagsTheEntriesItsEventsSkip) {
    _MEVENT right = At(_MEVENT::RightPress, 5, 3);
    mouse.handle(right);  // d01 tagged
    right = At(_MEVENT::RightDrag, 5, 7);
    mouse.handle(right);
    EXPECT_EQ(Left().tagged_count, 5);  // d01 .. d05
    right = At(_MEVENT::RightDrag, 5, 5);
    mouse.handle(right);  // back up: nothing new
    EXPECT_EQ(Left().tagged_count, 5);

    right = At(_MEVENT::RightPress, 5, 7);
    mouse.handle(right);  // d05 untagged, the drag now untags
    right = At(_MEVENT::RightDrag, 5, 2);
    mouse.handle(right);  // through d00; ".." takes no tag either way
    EXPECT_EQ(Left().tagged_count, 0);
}

TEST_F(PanelMouseTest, BriefColumnsAreFoundFromTheColumn) {
    Open(0, root.path(), qv::StyleBrief);
    EXPECT_EQ(qv::entry_at(0, 2, 1), 0);
    EXPECT_EQ(qv::entry_at(0, 14, 2), EntryRows + 1);  // second column
    EXPECT_EQ(qv::entry_at(0, 30, 1), 2 * EntryRows);  // third column
    EXPECT_EQ(qv::entry_at(0, 39, 1), 2 * EntryRows);  // the right frame counts for the last column
    EXPECT_EQ(qv::entry_at(0, 30, 10), -1);            // past the last entry
}

TEST_F(PanelMouseTest, DoubleClickEntersDirectoriesAndHandsFilesToEnter) {
    _MEVENT twice = At(_MEVENT::LeftDoubleClick, 5, 3);
    EXPECT_EQ(mouse.handle(twice).pending_key, 0);
    EXPECT_EQ(fncompare(Left().path.c_str(), Westring((root / "d01").c_str()).c_str()), 0);
    twice.y = 1;
    mouse.handle(twice);  // ".." goes back up, onto d01
    EXPECT_EQ(CurrentName(Left()), L"d01");

    Key(kbEnd);
    ASSERT_EQ(CurrentName(Left()), L"file.txt");
    twice.y = 1 + Left().cursor;
    EXPECT_EQ(mouse.handle(twice).pending_key, kbEnter);
    _MEVENT title = At(_MEVENT::RightPress, 5, 0);
    EXPECT_EQ(mouse.handle(title).pending_key, kbF9);  // the menu bar
}

TEST_F(PanelMouseTest, ReleasedButtonStopsTheAutoScroll) {
    Key(kbDown);
    Key(kbDown);
    display.Release(5, EntryRows + 2, 1);  // already released when the walk looks
    _MEVENT press = At(_MEVENT::LeftPress, 5, EntryRows + 2);
    mouse.handle(press);
    EXPECT_EQ(Left().current_index(), 3);
}

TEST_F(PanelMouseTest, HeldButtonWalksAndPausesAfterEachScroll) {
    Program([this] {
        _MEVENT press = At(_MEVENT::LeftPress, 5, EntryRows + 1);
        mouse.handle(press);
    });
    // The walk went down the page without pausing and waits after the
    // first step that scrolled.
    EXPECT_EQ(Left().current_index(), EntryRows);
    EXPECT_EQ(Left().top, 1);
    display.AdvanceClock(50);
    Idle();
    EXPECT_EQ(Left().current_index(), EntryRows + 1);
    display.Motion(5, 10, 1);  // the pointer leaves the rows: the walk ends
    program.join();
    EXPECT_EQ(Left().current_index(), EntryRows + 1);

    Program([this] {  // the title line walks up
        _MEVENT press = At(_MEVENT::LeftPress, 5, 0);
        mouse.handle(press);
    });
    // Up the page without pausing (top was 2), then a pause after the
    // step that scrolled.
    EXPECT_EQ(Left().current_index(), 1);
    EXPECT_EQ(Left().top, 1);
    display.Release(5, 0, 1);
    program.join();
    EXPECT_EQ(Left().current_index(), 1);
}

}  // namespace
