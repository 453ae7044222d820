// F7, F8, Shift-F8 and Alt-F6 in the running program: each reaches its
// command and the panels show the result.
#include <sys/stat.h>

#include <filesystem>

#include "test_panel_wiring_fixture.h"

namespace {

// Maps a function-key number to its code, so F(1) is xk::F1 and F(8) is xk::F1 + 7. This relies on
// the codes running in sequence, as xk::F1 + n does elsewhere.
unsigned F(int n) { return xk::F1 + static_cast<unsigned>(n - 1); }

class CreateDeleteKeysTest : public ProgramTest {
protected:
    void Enter() { Key(xk::Return); }
};

TEST_F(CreateDeleteKeysTest, F7MakesADirectoryUnderTheCursor) {
    Start();
    Key(F(7));
    ASSERT_TRUE(ScreenShows(L"Create the directory"));
    Type(L"made");
    Enter();
    EXPECT_TRUE(std::filesystem::is_directory(left_ + "/made"));
    // The cursor is expected on the new directory; a RowOf result of -1 would mean it is not
    // listed.
    EXPECT_EQ(CurrentName(0), L"made");
    EXPECT_NE(RowOf(0, L"made"), -1);
}

TEST_F(CreateDeleteKeysTest, F8DeletesTheEntryUnderTheCursor) {
    MakeFile(left_ + "/doomed");
    Start();
    // Down steps past the first row so that the cursor is on doomed, which is checked before F8
    // acts on it.
    Key(xk::Down);
    ASSERT_EQ(CurrentName(0), L"doomed");
    Key(F(8));
    ASSERT_TRUE(ScreenShows(L"Do you wish to delete"));
    Enter();
    EXPECT_FALSE(std::filesystem::exists(left_ + "/doomed"));
    EXPECT_EQ(RowOf(0, L"doomed"), -1);
}

TEST_F(CreateDeleteKeysTest, ShiftF8AsksForTheName) {
    MakeFile(left_ + "/named");
    Start();
    // Shift-F8 ignores the cursor and prompts for a name. The delete confirmation still follows,
    // so two Enter presses are needed.
    Key(F(8), qv::ShiftMask);
    ASSERT_TRUE(ScreenShows(L"Delete the file:"));
    Type(L"named");
    Enter();
    ASSERT_TRUE(ScreenShows(L"Do you wish to delete"));
    Enter();
    EXPECT_FALSE(std::filesystem::exists(left_ + "/named"));
}

TEST_F(CreateDeleteKeysTest, AltF6AsksForTheLauncherTitle) {
    MakeFile(left_ + "/Report.pdf");
    Start();
    Key(xk::Down);
    Key(F(6), qv::AltMask);
    EXPECT_TRUE(ScreenShows(L"Make an object for"));
    // Escape must dismiss the prompt. Only the closing of the dialog is checked.
    Key(xk::Escape);
    EXPECT_FALSE(ScreenShows(L"Make an object for"));
}

}  // namespace
