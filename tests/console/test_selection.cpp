// Mouse text selection inside the selection zone.
#include "console/console_fixture.h"
#include "console/keys.h"

class SelectionTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        con->PutStringAt(0, 1, L"first line   ", 0x1E);
        con->PutStringAt(0, 2, L"second", 0x1E);
        con->PutStringAt(0, 3, L"third row here", 0x1E);
        con->SetSelectionZone(0, 0, 80, 23);
    }
};

TEST_F(SelectionTest, ThreeRowsCopyThreeLinesWithoutTrailingBlanks) {
    display.Press(0, 1);
    display.Motion(5, 2);
    display.Motion(9, 3);
    // Shown while dragging: selected cells have their colours exchanged.
    EXPECT_EQ(display.AttrAt(0, 1), 0xE1);
    EXPECT_EQ(display.AttrAt(9, 3), 0xE1);
    EXPECT_EQ(display.AttrAt(10, 3), 0x1E);
    display.Release(9, 3);
    EXPECT_EQ(display.Clipboard(), "first line\nsecond\nthird row\n");
    EXPECT_EQ(display.AttrAt(0, 1), 0x1E);  // hidden again
    _MEVENT mouse;
    EXPECT_EQ(getkey(nullptr, &mouse, 0), qv::kbMouse);  // the release is queued
    EXPECT_EQ(mouse.type, _MEVENT::LeftRelease);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 0);  // the press and drags were not
}

TEST_F(SelectionTest, PartOfARowCopiesWithoutLineEnd) {
    display.Press(8, 3);
    display.Motion(3, 3);  // left of the start: from now on the left edge follows
    display.Motion(5, 3);
    display.Release(5, 3);
    EXPECT_EQ(display.Clipboard(), " row");
    // Trailing blanks go only at the end of the selected part.
    display.Press(6, 1);
    display.Motion(12, 1);
    display.Release(12, 1);
    EXPECT_EQ(display.Clipboard(), "line");
}

TEST_F(SelectionTest, AClickWithoutDragCopiesNothingAndOutsideTheZoneIsInput) {
    display.Press(2, 2);
    display.Release(2, 2);
    EXPECT_EQ(display.Clipboard(), "");
    display.AdvanceClock(1000);

    display.Press(2, 24);  // the key bar row is outside the zone
    display.Motion(4, 24);
    _MEVENT mouse;
    EXPECT_EQ(getkey(nullptr, &mouse, 0), qv::kbMouse);  // release of the first click
    EXPECT_EQ(getkey(nullptr, &mouse, 0), qv::kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::LeftPress);
    EXPECT_EQ(mouse.y, 24);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), qv::kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::LeftDrag);
}

TEST_F(SelectionTest, DraggingPastTheZoneStopsAtItsEdgeAndChangingTheZoneHidesIt) {
    con->SetSelectionZone(0, 0, 80, 3);  // rows 0-2
    display.Press(2, 1);
    display.Motion(3, 20);
    CConsole::Rect sel = con->Selection();
    EXPECT_EQ(sel.y2, 2);
    EXPECT_TRUE(con->SelectionShown());
    con->SetSelectionZone(0, 0, 0, 0);  // no zone: no selection
    EXPECT_FALSE(con->SelectionShown());
    EXPECT_EQ(display.AttrAt(2, 1), 0x1E);
    display.Release(3, 20);
    EXPECT_EQ(display.Clipboard(), "");
    display.AdvanceClock(1000);
    display.Press(2, 1);
    _MEVENT mouse;
    EXPECT_EQ(getkey(nullptr, &mouse, 0), qv::kbMouse);  // the release
    EXPECT_EQ(getkey(nullptr, &mouse, 0), qv::kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::LeftPress);
}

TEST_F(SelectionTest, SelectedNameBytesReachTheClipboardAsReplacement) {
    ScreenCell cells[] = {{L'a', 7}, {0xDC80, 7}, {L'b', 7}};
    con->PutRect(0, 5, 3, 1, cells);
    display.Press(0, 5);
    display.Motion(2, 5);
    display.Lock();
    Westring text = con->SelectionText();
    display.Unlock();
    EXPECT_EQ(text.strlen(), 3);
    display.Release(2, 5);
    EXPECT_EQ(display.Clipboard(),
              "a\xEF\xBF\xBD"
              "b");
}
