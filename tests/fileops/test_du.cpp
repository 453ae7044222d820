// Directory sizes: what is counted, where the totals go, and Esc.
#include "fileops/du.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "copy_fixture.h"
#include "panels/selection.h"

namespace {

// Builds a tree under the source directory. It holds three regular files of 1000, 20 and 300
// bytes, one subdirectory and two symbolic links. Beside it sit a directory "other" with 7 bytes
// and a plain 50-byte "file".
class DuTest : public CopyTest {
protected:
    void SetUp() override {
        CopyTest::SetUp();
        const std::string tree = src_ + "/tree";
        ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
        Put(tree + "/one", std::string(1000, 'x'));
        Put(tree + "/.hidden", std::string(20, 'h'));
        Put(tree + "/sub/two", std::string(300, 'y'));
        ASSERT_EQ(symlink("/etc/passwd", (tree + "/link").c_str()), 0);  // counted, never followed
        // This link points back at the source directory, which holds the tree itself, so following
        // it would walk the tree again without end; the totals below show it is not followed.
        ASSERT_EQ(symlink(src_.c_str(), (tree + "/loop").c_str()), 0);
        ASSERT_EQ(mkdir((src_ + "/other").c_str(), 0755), 0);
        Put(src_ + "/other/three", std::string(7, 'z'));
        Put(src_ + "/file", std::string(50, 'f'));
    }
    entry& Entry(const wchar_t* name) { return *Left().entries[IndexOf(Left(), name)]; }
};

TEST_F(DuTest, CountsEveryFileBelowWithoutFollowingLinks) {
    DirectoryUsage usage;
    ASSERT_TRUE(dirUsage(Westring((src_ + "/tree").c_str()), usage));
    // 1000 + 20 + 300 = 1320: the two links raise the file count but add nothing to the byte
    // total.
    EXPECT_EQ(usage.bytes.load(), 1320u);
    EXPECT_EQ(usage.files.load(), 5u);  // one, .hidden, two, and the two links
    // Only "sub" is counted: the directory passed in is not counted among its own subdirectories.
    EXPECT_EQ(usage.directories.load(), 1u);
}

TEST_F(DuTest, TaggedDirectoriesTakeTheirTotalsIntoTheTaggedSize) {
    OpenPanels();
    tag(&Left(), IndexOf(Left(), L"tree"), qv::TagOn);
    tag(&Left(), IndexOf(Left(), L"other"), qv::TagOn);
    tag(&Left(), IndexOf(Left(), L"file"), qv::TagOn);
    // Before any count, only the plain file adds to the tagged size; tagged directories add
    // nothing until their totals are known.
    EXPECT_EQ(static_cast<std::uint64_t>(Left().tagged_bytes), 50u);
    EXPECT_TRUE(Run([this] { return du(&Left(), true) ? 1 : 0; }));
    EXPECT_EQ(Entry(L"tree").size, 1320u);
    EXPECT_EQ(Entry(L"other").size, 7u);
    EXPECT_TRUE(Entry(L"tree").size_known);
    // 50 + 1320 + 7 = 1377.
    EXPECT_EQ(static_cast<std::uint64_t>(Left().tagged_bytes), 1377u);
    // Counting again changes nothing.
    EXPECT_TRUE(Run([this] { return du(&Left(), true) ? 1 : 0; }));
    // A second count replaces each directory's size rather than adding to it, so the sum stays at
    // 1377.
    EXPECT_EQ(static_cast<std::uint64_t>(Left().tagged_bytes), 1377u);
}

TEST_F(DuTest, WithoutTagsTheCurrentDirectoryIsCounted) {
    OpenPanels();
    goto_fname(&Left(), L"other");
    EXPECT_TRUE(Run([this] { return du(&Left(), true) ? 1 : 0; }));
    EXPECT_EQ(Entry(L"other").size, 7u);
    // With nothing tagged, only the directory under the cursor is counted, and "tree" keeps a size
    // of zero.
    EXPECT_EQ(Entry(L"tree").size, 0u);
}

TEST_F(DuTest, EscAbandonsTheCount) {
    OpenPanels();
    tag(&Left(), IndexOf(Left(), L"tree"), qv::TagOn);
    // The Esc is queued before the count begins, so the count is abandoned and du returns false.
    QueueKeys({kbEsc});
    EXPECT_FALSE(Run([this] { return du(&Left(), true) ? 1 : 0; }));
    EXPECT_EQ(Entry(L"tree").size, 0u);
    // After the abandoned count, "tree" keeps no partial total and the tagged size stays at zero.
    EXPECT_EQ(static_cast<std::uint64_t>(Left().tagged_bytes), 0u);
}

TEST_F(DuTest, ThePauseKeepsTheFiguresUntilOk) {
    config.SizeCountPause = true;
    OpenPanels();
    goto_fname(&Left(), L"tree");
    Start([this] { return du(&Left(), false) ? 1 : 0; });
    // With the pause on, du keeps its figures on screen and does not return.
    ASSERT_FALSE(Finished());
    EXPECT_TRUE(ScreenHas(L" Reading Directories "));
    // The screen counts two directories where dirUsage alone reported one for the same tree.
    EXPECT_TRUE(ScreenHas(L"Directories: 2   Files: 5"));
    EXPECT_TRUE(ScreenHas(L"Total Size: 1,320"));
    Answer({kbEnter});
    EXPECT_EQ(Conclude(), 1);
    // Enter closes the pause, and the window is gone once du has returned.
    EXPECT_FALSE(ScreenHas(L"Reading Directories"));
}

}  // namespace
