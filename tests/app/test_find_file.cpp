// File Find in the running program: Alt-F7 over a fixture tree, the list
// it fills, and the keys of the list.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "search/file_finder.h"
#include "test_panel_wiring_fixture.h"

using qv::AltMask;
using qv::ControlMask;
using qv::ShiftMask;

namespace {

// Each test gets a tree under the left panel: docs holds alpha.txt and beta.txt, notes holds
// delta.txt, and gamma.log sits at the top. Three files hold hello, one of them as Hello.
class FindFileTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        MakeDir(left_ + "/docs");
        MakeDir(left_ + "/notes");
        write_file(left_ + "/docs/alpha.txt", "hello world");
        write_file(left_ + "/docs/beta.txt", "nothing");
        write_file(left_ + "/gamma.log", "Hello");
        write_file(left_ + "/notes/delta.txt", "say hello");
        // The search starts in the panel's directory, not at the root.
        WriteIni("FFRootSearch=off\r\n");
    }
    // FileFinder keeps its list and last search in static members. Without this reset, the next
    // test would start with the previous results, and Alt-Shift-F7 would show them again.
    void TearDown() override {
        FileFinder::files.Clear();
        FileFinder::search = Westring();
        FileFinder::containing = Westring();
        ProgramTest::TearDown();
    }

    // Alt-F7, the mask, the text (Alt-T), Enter; waits for the search to end.
    void Find(const std::wstring& mask, const std::wstring& text = L"") {
        // xk::F1 + 6 with Alt is Alt-F7, which opens the find dialog.
        Key(xk::F1 + 6, AltMask);
        ASSERT_TRUE(DialogShows(L"File(s) to find:"));
        Type(mask);
        if (!text.empty()) {
            Key('t', AltMask);
            Type(text);
        }
        Key(xk::Return);
        // The search is awaited apart from the keys, so the helper waits for it to end and then
        // lets the screen settle before any row is read.
        FileFinder::WaitForSearchEnd();
        Settle();
    }
    // The inside of the dialog, which covers the panels.
    bool DialogShows(const std::wstring& text) const {
        // Rows 3 to Rows()-4 and columns 3 to Cols-4 are the dialog's interior, so text in panel
        // columns beside it does not count.
        for (int y = 3; y < Rows() - 3; ++y)
            if (Row(y).substr(3, Cols - 6).find(text) != std::wstring::npos)
                return true;
        return false;
    }
    // The list row (from the top of the screen) that shows name, or -1.
    int ListRowOf(const std::wstring& name) const {
        // The bottom 14 rows are skipped so that the fields and status lines below the list are
        // not searched for the name.
        for (int y = 3; y < Rows() - 14; ++y)
            if (Row(y).find(name) != std::wstring::npos)
                return y;
        return -1;
    }
    // lstat is used, so a symbolic link counts even when its target is gone.
    static bool Exists(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
};

TEST_F(FindFileTest, AMaskListsTheMatchingFilesOfTheTree) {
    Start();
    Find(L"*.txt");
    EXPECT_GT(ListRowOf(L"/docs/alpha.txt"), 0);
    EXPECT_GT(ListRowOf(L"/docs/beta.txt"), 0);
    EXPECT_GT(ListRowOf(L"/notes/delta.txt"), 0);
    EXPECT_EQ(ListRowOf(L"gamma.log"), -1);
    // 27 is the sum of the three .txt sizes: 11 for hello world, 7 for nothing and 9 for say
    // hello.
    EXPECT_TRUE(DialogShows(L"Search Complete:  3 matches use 27 bytes"));
    Key(xk::Escape);
    EXPECT_FALSE(DialogShows(L"File(s) to find:"));
}

// Directories never qualify for a text; one match says "match uses".
TEST_F(FindFileTest, ATextListsOnlyTheFilesThatHoldIt) {
    Start();
    Find(L"*", L"hello");
    EXPECT_GT(ListRowOf(L"/docs/alpha.txt"), 0);
    // gamma.log holds Hello with a capital, so the text match is expected to ignore case.
    EXPECT_GT(ListRowOf(L"/gamma.log"), 0);
    EXPECT_GT(ListRowOf(L"/notes/delta.txt"), 0);
    EXPECT_EQ(ListRowOf(L"beta.txt"), -1);
    EXPECT_EQ(ListRowOf(L"SUBDIR"), -1);
    EXPECT_TRUE(DialogShows(L"3 matches use"));
    Key(xk::Escape);
    Find(L"*", L"world");
    // Only alpha.txt holds world, and 11 is its size.
    EXPECT_TRUE(DialogShows(L"Search Complete:  1 match uses 11 bytes"));
    Key(xk::Escape);
}

TEST_F(FindFileTest, EnterTakesThePanelToTheFoundFile) {
    Start();
    Find(L"delta.txt");
    Key(xk::Return);
    EXPECT_FALSE(DialogShows(L"File(s) to find:"));
    // Enter on the single match moves panel 0 into the file's own directory, notes, not the
    // directory where the search started.
    EXPECT_EQ(utf8(panel_base[0].path), left_ + "/notes");
    EXPECT_EQ(CurrentName(0), L"delta.txt");
}

// The list comes back with Alt-Shift-F7; Del takes an item off the list
// only, F8 deletes the file after asking.
TEST_F(FindFileTest, DelForgetsAnItemAndF8DeletesTheFile) {
    Start();
    Find(L"*.txt");
    Key(xk::Escape);
    // Alt-Shift-F7 reopens the previous results without searching again.
    Key(xk::F1 + 6, AltMask | ShiftMask);
    ASSERT_GT(ListRowOf(L"delta.txt"), 0) << "the previous list is shown again";
    Key(xk::Home);
    // Before any sort the list order is not fixed, so the name on the first row is read from the
    // screen instead of assumed.
    const std::wstring first = Row(3).find(L"alpha") != std::wstring::npos  ? L"alpha.txt"
                               : Row(3).find(L"beta") != std::wstring::npos ? L"beta.txt"
                                                                            : L"delta.txt";
    Key(xk::Delete);
    EXPECT_EQ(ListRowOf(first), -1);
    // Del only takes the item off the list, so the count falls from 3 to 2.
    EXPECT_EQ(FileFinder::files.Count(), 2);
    // The test takes files[0] as the entry now under the cursor, which F8 then deletes. Its full
    // path is kept to check the deletion on disk.
    const std::string removed = utf8(Westring(FileFinder::files[0]->name()));
    Key(xk::F1 + 7);
    EXPECT_TRUE(ScreenShows(L"Do you wish to delete"));
    Key(xk::Return);
    EXPECT_FALSE(Exists(removed));
    EXPECT_EQ(FileFinder::files.Count(), 1);
    // filename() strips the directory, because list rows are matched by name.
    EXPECT_EQ(ListRowOf(Westring(removed.c_str()).filename().c_str()), -1);
    Key(xk::Escape);
}

TEST_F(FindFileTest, ShiftF8DeletesEveryFoundFileAfterAsking) {
    Start();
    Find(L"*.txt");
    Key(xk::F1 + 7, ShiftMask);
    ASSERT_TRUE(ScreenShows(L"Are you sure you wish to delete"));
    EXPECT_TRUE(ScreenShows(L"3 files?"));
    Key(xk::Return);
    EXPECT_FALSE(Exists(left_ + "/docs/alpha.txt"));
    EXPECT_FALSE(Exists(left_ + "/docs/beta.txt"));
    EXPECT_FALSE(Exists(left_ + "/notes/delta.txt"));
    EXPECT_TRUE(Exists(left_ + "/gamma.log"));
    // Deleting every file empties the list, and the dialog is expected to return to its search
    // form.
    EXPECT_EQ(FileFinder::files.Count(), 0);
    EXPECT_TRUE(DialogShows(L"File(s) to find:"));
    Key(xk::Escape);
}

TEST_F(FindFileTest, CtrlF3SortsByNameAndCtrlShiftJCopiesTheName) {
    Start();
    Find(L"*.txt");
    // Ctrl-F3 sorts by name, giving alpha, beta, delta. Ctrl-Shift-J then copies the first entry's
    // bare name, and Ctrl-Shift-F copies its full path.
    Key(xk::F1 + 2, ControlMask);
    EXPECT_LT(ListRowOf(L"alpha.txt"), ListRowOf(L"beta.txt"));
    EXPECT_LT(ListRowOf(L"beta.txt"), ListRowOf(L"delta.txt"));
    Key('j', ControlMask | ShiftMask);
    EXPECT_EQ(display_->Clipboard(), "alpha.txt");
    Key('f', ControlMask | ShiftMask);
    EXPECT_EQ(display_->Clipboard(), left_ + "/docs/alpha.txt");
    Key(xk::Escape);
}

TEST_F(FindFileTest, F5CopiesTheFoundFilesToTheOtherPanel) {
    Start();
    Find(L"*.txt");
    Key(xk::F1 + 4);
    EXPECT_TRUE(ScreenShows(L"Copy 3 files to"));
    Key(xk::Return);
    // The copies land flat in the right panel's directory; docs and notes are not recreated there.
    EXPECT_EQ(read_file(right_ + "/alpha.txt"), "hello world");
    EXPECT_EQ(read_file(right_ + "/beta.txt"), "nothing");
    EXPECT_EQ(read_file(right_ + "/delta.txt"), "say hello");
    EXPECT_TRUE(DialogShows(L"File(s) to find:"));
    Key(xk::Escape);
}

TEST_F(FindFileTest, F6MovesTheFoundFilesAndTheListForgetsThem) {
    Start();
    Find(L"*.txt");
    Key(xk::F1 + 5);
    Key(xk::Return);
    EXPECT_TRUE(Exists(right_ + "/alpha.txt"));
    EXPECT_FALSE(Exists(left_ + "/docs/alpha.txt"));
    // Moved files leave the list, so it falls from 3 items to 0.
    EXPECT_EQ(FileFinder::files.Count(), 0);
    Key(xk::Escape);
}

TEST_F(FindFileTest, CtrlRReplacesTheTextInEveryFoundFile) {
    Start();
    Find(L"*", L"hello");
    Key('r', ControlMask);
    ASSERT_TRUE(ScreenShows(L"Replace with:"));
    Type(L"bye");
    Key(xk::Return);
    ASSERT_TRUE(ScreenShows(L"Are you sure you want to replace"));
    EXPECT_TRUE(ScreenShows(L"in 3 files"));
    Key(xk::Return);
    // Each of the three files holds one occurrence. gamma.log's Hello is also replaced, giving
    // bye.
    EXPECT_TRUE(ScreenShows(L"Replaced 3 occurances in 3 files"));
    Key(xk::Return);
    EXPECT_EQ(read_file(left_ + "/docs/alpha.txt"), "bye world");
    EXPECT_EQ(read_file(left_ + "/gamma.log"), "bye");
    EXPECT_EQ(read_file(left_ + "/notes/delta.txt"), "say bye");
    // beta.txt never held the text, so it is untouched.
    EXPECT_EQ(read_file(left_ + "/docs/beta.txt"), "nothing");
    Key(xk::Escape);
}

// The internal viewer steps through the list and comes back to it.
TEST_F(FindFileTest, F3ViewsTheFoundFile) {
    Start();
    Find(L"delta.txt");
    Key(xk::F1 + 2);
    EXPECT_TRUE(ScreenShows(L"say hello"));
    EXPECT_FALSE(DialogShows(L"File(s) to find:"));
    Key(xk::Escape);
    EXPECT_TRUE(DialogShows(L"File(s) to find:"));
    Key(xk::Escape);
}

// A search through a 64 GiB sparse file runs far longer than the keys
// take: Esc stops it and the dialog stays; a second Esc closes it.
TEST_F(FindFileTest, EscStopsARunningSearchAndASecondEscCloses) {
    const std::string huge = left_ + "/huge.bin";
    write_file(huge, "");
    // Shifting a 64-bit value avoids int overflow: 64 << 30 is 2^36, which a 32-bit int cannot
    // hold.
    ASSERT_EQ(truncate(huge.c_str(), std::int64_t(64) << 30), 0);
    Start();
    Key(xk::F1 + 6, AltMask);
    Type(L"huge.bin");
    Key('t', AltMask);
    Type(L"needle");
    Key(xk::Return);
    // Escape is sent right after Return, while the file is still being read, so it stops the
    // search instead of closing the dialog.
    Key(xk::Escape);
    FileFinder::WaitForSearchEnd();
    Settle();
    // The summary reads Stopped instead of Complete, and nothing is counted.
    EXPECT_TRUE(DialogShows(L"Search Stopped:   0 matches use 0 bytes"));
    Key(xk::Escape);
    EXPECT_FALSE(DialogShows(L"File(s) to find:"));
}

TEST_F(FindFileTest, ABadMaskIsASyntaxError) {
    Start();
    // An unbalanced parenthesis in the mask. Return dismisses the error box before Escape closes
    // the dialog.
    Find(L"(*.txt");
    EXPECT_TRUE(ScreenShows(L"Syntax error in search expression"));
    Key(xk::Return);
    Key(xk::Escape);
}

}  // namespace
