// Enter on an archive file shows its inside; ".." at its root goes back.
// Inside, the tree pop-up and directory sizes work on the archive.
#include <cstdlib>

#include "test_panel_wiring_fixture.h"

namespace {

// Tests archive panels through the running program. ShownNames reads the first word of panel rows,
// and EnterNestedZip builds left/t.zip without directory entries and opens it. The tests enter and
// leave ZIP, 7z, LZH and ARJ archives, use the tree pop-up and a tree panel on an archive's
// implied directories, and sum the member sizes of tagged directories.
class ArchivePanelTest : public ProgramTest {
protected:
    // The first words of a panel's rows from row 1, joined by blanks.
    std::wstring ShownNames(int side, int count) const {
        std::wstring names;
        for (int y = 1; y <= count; ++y) {
            const std::wstring row = PanelRow(side, y);
            // Each row gives its text up to the first blank, or all of it when there is none, so a
            // name with a blank is cut short.
            names += (y > 1 ? L" " : L"") + row.substr(0, row.find(L' '));
        }
        return names;
    }

    // left/t.zip: "a/b/c" and "docs" only implied by their members; the
    // panel on its top level.
    void EnterNestedZip() {
        MakeDir(root_ + "/src");
        for (const char* d : {"/src/a", "/src/a/b", "/src/a/b/c", "/src/docs"})
            MakeDir(root_ + d);
        MakeFile(root_ + "/src/a/b/c/deep.txt", 5);
        MakeFile(root_ + "/src/a/one.txt", 3);
        MakeFile(root_ + "/src/docs/x.txt", 7);
        MakeFile(root_ + "/src/top.bin", 8);
        // zip -D stores no directory entries, so a, a/b, a/b/c and docs exist only in their
        // members' paths.
        ASSERT_EQ(
            std::system(
                ("cd '" + root_ + "/src' && zip -q -D -r '" + left_ + "/t.zip' a docs top.bin").c_str()),
            0);
        Start();
        // Down then Return opens t.zip, the row below "..".
        Key(xk::Down);
        Key(xk::Return);
        ASSERT_EQ(ShownNames(0, 4), L".. a docs top.bin");
    }
};

TEST_F(ArchivePanelTest, EnterShowsTheInsideAndDotDotReturnsToTheFile) {
    MakeDir(root_ + "/src");
    MakeDir(root_ + "/src/docs");
    MakeFile(root_ + "/src/docs/inner.txt", 5);
    MakeFile(root_ + "/src/top.bin", 8);
    ASSERT_EQ(
        std::system(("cd '" + root_ + "/src' && zip -q -r '" + left_ + "/bundle.zip' docs top.bin").c_str()),
        0);
    Start();
    Key(xk::Down);
    Key(xk::Return);
    EXPECT_EQ(ShownNames(0, 3), L".. docs top.bin");
    Key(xk::Down);
    Key(xk::Return);
    EXPECT_EQ(ShownNames(0, 2), L".. inner.txt");
    // Each Home and Return goes up one level: out of docs, then out of the archive.
    Key(xk::Home);
    Key(xk::Return);
    Key(xk::Home);
    Key(xk::Return);
    EXPECT_EQ(ShownNames(0, 2), L".. bundle.zip");
    EXPECT_EQ(panel_base[0].current_index(), 1);
    EXPECT_EQ(panel_base[0].archive, nullptr);
}

TEST_F(ArchivePanelTest, SevenZipLzhAndArjArchivesAreEnteredToo) {
    MakeDir(root_ + "/src");
    MakeDir(root_ + "/src/docs");
    MakeFile(root_ + "/src/docs/inner.txt", 5);
    MakeFile(root_ + "/src/top.bin", 8);
    const std::string to = "'" + left_ + "/bundle";
    // 7z and lha take the two names; arj adds '*' recursively with -r.
    ASSERT_EQ(
        std::system(("cd '" + root_ + "/src' && 7z a -bd " + to + ".7z' docs top.bin >/dev/null && lha a " +
                     to + ".lzh' docs top.bin >/dev/null 2>&1 && arj a -r " + to + ".arj' '*' >/dev/null")
                        .c_str()),
        0);
    Start();
    for (int file = 1; file <= 3; ++file) {
        Key(xk::Down);
        Key(xk::Return);
        EXPECT_EQ(ShownNames(0, 3), L".. docs top.bin") << file;
        Key(xk::Home);
        Key(xk::Return);
        // Leaving puts the cursor back on the archive just left, at index file, so the next Down
        // reaches the next archive.
        EXPECT_EQ(panel_base[0].current_index(), file);
    }
}

TEST_F(ArchivePanelTest, TheTreePopUpOffersTheArchivesDirectories) {
    EnterNestedZip();
    // Alt-F10 opens the pop-up; typing c and Enter moves the panel into a/b/c.
    Key(xk::F1 + 9, qv::AltMask);
    ASSERT_TRUE(ScreenShows(L" Directory Tree "));
    Type(L"c");
    Key(xk::Return);
    EXPECT_FALSE(ScreenShows(L" Directory Tree "));
    EXPECT_EQ(panel_base[0].path, Westring((left_ + "/t.zip/a/b/c").c_str()));
    EXPECT_EQ(ShownNames(0, 2), L".. deep.txt");
}

TEST_F(ArchivePanelTest, ATreePanelBesideShowsTheArchivesTree) {
    EnterNestedZip();
    Key(xk::F1 + 8);
    Key(xk::Left);  // the Right menu
    Type(L"r");
    Type(L"t");
    ASSERT_TRUE(panel_base[1].is_tree());
    const std::wstring rows[] = {L"├─a", L"│ └─b", L"│   └─c", L"└─docs"};
    for (int y = 2; y <= 5; ++y)
        EXPECT_EQ(PanelRow(1, y).substr(0, rows[y - 2].size()), rows[y - 2]) << y;
    // Entering a in the left panel moves the tree's cursor to a.
    Key(xk::Down);
    Key(xk::Return);  // into a: the tree follows
    EXPECT_EQ(CurrentName(1), L"a");
}

TEST_F(ArchivePanelTest, DirectorySizesInsideAnArchiveAddItsMembers) {
    EnterNestedZip();
    Key(xk::Down);
    Key(xk::Insert);  // a
    Key(xk::Insert);  // docs
    Key('q', qv::ControlMask);
    const PANEL& p = panel_base[0];
    // a holds 3 + 5 = 8 bytes; with docs' 7 the tagged total is 15.
    EXPECT_EQ(p.entries[1]->size, 8);  // a/one.txt and a/b/c/deep.txt
    EXPECT_EQ(p.entries[2]->size, 7);
    EXPECT_EQ(p.tagged_bytes, 15);
}

}  // namespace
