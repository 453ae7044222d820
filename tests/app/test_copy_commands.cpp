// F5 and Shift-F6 in the running program: the files arrive, and the
// panels show them.
#include <sys/stat.h>

#include <string>

#include "test_panel_wiring_fixture.h"

namespace {

class CopyCommandTest : public ProgramTest {};

TEST_F(CopyCommandTest, F5CopiesTheTaggedFilesToTheOtherPanel) {
    write_file(left_ + "/one", "first");
    write_file(left_ + "/two", "second");
    Start();
    // Down moves off the first row before tagging. Two Insert presses must leave 2 tagged, so the
    // test relies on each press tagging the current entry and moving down.
    Key(xk::Down);
    Key(xk::Insert);
    Key(xk::Insert);
    ASSERT_EQ(panel_base[0].tagged_count, 2);
    // xk::F1 + 4 is F5. After Return the tags are expected to clear and the prompt to close, with
    // both copies listed in panel 1.
    Key(xk::F1 + 4);
    EXPECT_TRUE(ScreenShows(L"Copy 2 files to"));
    Key(xk::Return);
    EXPECT_EQ(read_file(right_ + "/one"), "first");
    EXPECT_EQ(read_file(right_ + "/two"), "second");
    EXPECT_GT(RowOf(1, L"one"), 0);
    EXPECT_GT(RowOf(1, L"two"), 0);
    EXPECT_EQ(panel_base[0].tagged_count, 0);
    EXPECT_FALSE(ScreenShows(L"Copy 2 files to"));
}

TEST_F(CopyCommandTest, ShiftF6RenamesInPlaceWithTheCursorOnTheNewName) {
    write_file(left_ + "/before", "b");
    write_file(left_ + "/zebra", "z");
    Start();
    Key(xk::Down);
    ASSERT_EQ(CurrentName(0), L"before");
    // xk::F1 + 5 with Shift is Shift-F6. The prompt names only the entry under the cursor, not the
    // tagged set.
    Key(xk::F1 + 5, qv::ShiftMask);
    EXPECT_TRUE(ScreenShows(L"Move/Rename \"before\" to"));
    Type(L"after");
    Key(xk::Return);
    struct stat st {};
    // stat failing on the old name shows that the file was moved, not copied.
    EXPECT_NE(stat((left_ + "/before").c_str(), &st), 0);
    EXPECT_EQ(read_file(left_ + "/after"), "b");
    EXPECT_EQ(CurrentName(0), L"after");
    EXPECT_GT(RowOf(0, L"after"), 0);
}

}  // namespace
