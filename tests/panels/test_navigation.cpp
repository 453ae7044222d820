// Navigation on the screen: into directories and back, the page keys at
// the ends, the positions remembered per directory, swapping the panels,
// and directory history.
#include "test_navigation_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fake_archive.h"
#include "panels/directory.h"

using namespace qv;

namespace {

class Navigation : public PanelScreenTest {
protected:
    // 40 directories d00 .. d39 (".." makes 41 entries).
    void SetUp() override {
        PanelScreenTest::SetUp();
        MakeNumberedDirs(root.path(), 40);
        Open(0, root.path());
        Open(1, root.path());
    }

    ScratchDir root{"qv-navigation"};
};

TEST_F(Navigation, UpPutsTheCursorOnTheDirectoryLeftAndBackRestoresTheTopLine) {
    for (int i = 0; i < 31; ++i)
        Key(kbDown);  // d30, page scrolled by 12
    ASSERT_EQ(CurrentName(Left()), L"d30");
    const int top = Left().top;
    ASSERT_GT(top, 0);

    Key(kbEnter);
    EXPECT_EQ(fncompare(Left().path.c_str(), Westring((root / "d30").c_str()).c_str()), 0);
    EXPECT_EQ(CurrentName(Left()), L"..");
    EXPECT_NE(Row(0).find(L"d30"), std::wstring::npos);  // the title shows the new path

    Key(kbCtrlPgUp);
    EXPECT_EQ(CurrentName(Left()), L"d30");
    EXPECT_EQ(Left().top, top);
    // The cursor bar is drawn on d30's row.
    const int row = 1 + Left().cursor;
    EXPECT_EQ(LeftRow(row).substr(0, 3), L"d30");
    EXPECT_EQ(Attr(1, row), config.Colours[DirectoryHighColour]);
}

TEST_F(Navigation, UpFindsTheDirectoryLeftWhenTheRememberedPositionIsAnother) {
    for (int i = 0; i < 6; ++i)
        Key(kbDown);
    Key(kbEnter);  // into d05: the parent remembers d05
    ASSERT_TRUE(ChangeVirtualWD(Left(), Westring((root / "d33").c_str())));
    change_dir(0, Westring(), false, 0, 0);
    Key(kbCtrlPgUp);
    EXPECT_EQ(CurrentName(Left()), L"d33");
    EXPECT_EQ(Left().current_index(), 34);
    EXPECT_EQ(Left().cursor, EntryRows - 1);  // scrolled just enough to show it
}

TEST_F(Navigation, PageKeysFollowTheirArithmeticAtTheEnds) {
    struct Step {
        int key;
        int top, cursor;
    };
    // 41 entries, 19 rows a page.
    const Step steps[] = {
        {kbPgUp, 0, 0},    // at the top: the first entry
        {kbPgDn, 19, 0},   // a page on, first row
        {kbPgDn, 22, 0},   // the last page is full: top = N - P
        {kbPgDn, 22, 18},  // top + P reaches N: the last entry
        {kbPgUp, 3, 18},   // a page back, last row
        {kbPgUp, 0, 18},   // top below 0 moves to 0, the row follows
        {kbPgUp, 0, 0},   {kbEnd, 22, 18}, {kbHome, 0, 0},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Left().top, s.top) << std::hex << s.key;
        EXPECT_EQ(Left().cursor, s.cursor) << std::hex << s.key;
    }
    EXPECT_EQ(LeftRow(1).substr(0, 2), L"..");
}

TEST_F(Navigation, BriefColumnsMoveByTheEntryRows) {
    Open(0, root.path(), StyleBrief);
    Key(kbRight);
    EXPECT_EQ(Left().current_index(), EntryRows);
    Key(kbRight);
    Key(kbRight);  // past the page's last column the page scrolls a column
    EXPECT_EQ(Left().current_index(), 40);
    Key(kbLeft);
    EXPECT_EQ(Left().current_index(), 40 - EntryRows);
}

TEST_F(Navigation, DirectoryHistoryKeepsEachDirectoryOnceAndCtrlMinusGoesBack) {
    Key(kbDown);
    Key(kbEnter);  // d00
    Key(kbCtrlPgUp);
    Key(kbDown);
    Key(kbEnter);                            // d01
    ASSERT_EQ(DirectoryHistory.Count(), 2);  // the root once, d00 once
    EXPECT_EQ(fncompare(DirectoryHistory[0]->c_str(), Westring((root / "d00").c_str()).c_str()), 0);

    Key(kbCtrlMinus);  // back to the root, on d01
    EXPECT_EQ(fncompare(Left().path.c_str(), Westring(root.path().c_str()).c_str()), 0);
    EXPECT_EQ(CurrentName(Left()), L"d01");
}

TEST_F(Navigation, SwapKeepsEachPanelsState) {
    ScratchDir other;
    other.Write("x.txt", "x");
    other.Write("y.txt", "yy");
    Open(1, other.path());
    for (int i = 0; i < 5; ++i)
        Key(kbDown);
    Key(kbIns);  // tags d04, cursor on d05
    const Westring left_path = Left().path;
    const Westring right_path = Right().path;

    Key(kbCtrlU);
    EXPECT_EQ(currpanel, 0);
    EXPECT_EQ(fncompare(Left().path.c_str(), right_path.c_str()), 0);
    EXPECT_EQ(fncompare(Right().path.c_str(), left_path.c_str()), 0);
    EXPECT_EQ(Right().tagged_count, 1);
    EXPECT_EQ(CurrentName(Right()), L"d05");
    EXPECT_EQ(Left().count, 3);
    EXPECT_NE(Row(0).substr(40).find(L"qv-navigation"), std::wstring::npos);

    Key(kbCtrlU);
    EXPECT_EQ(fncompare(Left().path.c_str(), left_path.c_str()), 0);
    EXPECT_EQ(Left().tagged_count, 1);
    EXPECT_EQ(CurrentName(Left()), L"d05");

    // Each panel's remembered positions go with it.
    Key(kbEnter);  // into d05 on the left
    Key(kbCtrlU);
    Key(kbTab);
    Key(kbCtrlPgUp);
    EXPECT_EQ(CurrentName(Right()), L"d05");
}

// The sort settings belong to the sides: a save after a swap keeps on each
// side the order now shown there.
TEST_F(Navigation, SwappedSortOrdersAreTheSettingsOfTheirNewSides) {
    set_sort(&Left(), SortName);
    set_sort(&Right(), SortReverse + SortSize);
    Key(kbCtrlU);
    EXPECT_EQ(Left().sort_order, SortReverse + SortSize);
    EXPECT_EQ(config.LeftSort, SortReverse + SortSize);
    EXPECT_EQ(config.RightSort, SortName);
}

// Beside an information panel the process works in the other panel's
// directory, which it follows even though that panel is not current.
TEST_F(Navigation, TheWorkingDirectoryFollowsTheFilePanelBesideAnInformationPanel) {
    Left().panel_type = InfoPanel;
    change_dir(1, L"d07");
    char* now = getcwd(nullptr, 0);
    Left().panel_type = FilesPanel;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), root / "d07");
    std::free(now);
    EXPECT_EQ(chdir("/"), 0);  // not left in a directory about to go
}

TEST_F(Navigation, RefreshReadsVisibleListsAndLeavesHiddenOnesPending) {
    Key(kbCtrlP);  // the right panel hides
    MakeDir(root / "d40");
    panel_refresh();
    EXPECT_GE(IndexOf(Left(), L"d40"), 0);
    EXPECT_TRUE(Right().read_pending);
    EXPECT_EQ(IndexOf(Right(), L"d40"), -1);
    Key(kbCtrlP);  // shown again: read now
    EXPECT_GE(IndexOf(Right(), L"d40"), 0);
}

TEST(DirectoryHistoryLimits, ExactNamesAndAHundredAtMost) {
    DirectoryHistory.DestroyAll();
    remember_directory(L"/tmp/Case");
    remember_directory(L"/tmp/case");  // another directory: names differ in case
    remember_directory(L"/tmp/Case");  // the same one moves to the end
    ASSERT_EQ(DirectoryHistory.Count(), 2);
    EXPECT_EQ(fncompare(DirectoryHistory[0]->c_str(), L"/tmp/case"), 0);
    EXPECT_EQ(fncompare(DirectoryHistory[1]->c_str(), L"/tmp/Case"), 0);

    for (int i = 0; i < DirectoryHistoryLimit + 5; ++i)
        remember_directory(Westring(std::to_wstring(i).c_str()));
    EXPECT_EQ(DirectoryHistory.Count(), DirectoryHistoryLimit);
    EXPECT_EQ(fncompare(DirectoryHistory[0]->c_str(), L"5"), 0);
    DirectoryHistory.DestroyAll();
}

TEST(WorkingDirectory, InsideArchivesTheOutermostArchivesDirectory) {
    PANEL p;
    p.path = L"/data/sets";
    EXPECT_EQ(fncompare(GetWD(p).c_str(), L"/data/sets"), 0);
    p.archive = std::make_unique<FakeArchive>(L"/data/sets/x.zip/inner.tar");
    p.archive->opened_from = std::make_unique<FakeArchive>(L"/data/sets/x.zip");
    p.path = L"/data/sets/x.zip/inner.tar/docs";
    EXPECT_EQ(fncompare(GetWD(p).c_str(), L"/data/sets"), 0);
    p.archive = std::make_unique<FakeArchive>(L"/top.zip");
    EXPECT_EQ(fncompare(GetWD(p).c_str(), L"/"), 0);
}

TEST(PositionStack, KeyedByExactPath) {
    CPosStack stack;
    stack.Store(L"/a/B", 3, L"x");
    stack.Store(L"/a/b", 7, L"y");
    stack.Store(L"/a/B", 4, L"z");  // replaces
    EXPECT_EQ(stack.Count(), 2);
    ASSERT_NE(stack.Find(L"/a/B"), nullptr);
    EXPECT_EQ(stack.Find(L"/a/B")->top, 4);
    EXPECT_EQ(fncompare(stack.Find(L"/a/b")->name.c_str(), L"y"), 0);
    EXPECT_EQ(stack.Find(L"/a/c"), nullptr);
}

}  // namespace
