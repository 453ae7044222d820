// Directory compare: which files each criterion tags in both panels,
// contents compared block by block, and the command with its dialog.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "delete_fixture.h"
#include "fileops/directory_compare.h"
#include "panels/selection.h"

using qv::TagOn;

namespace {

// Each test compares a left and a right subdirectory of the scratch directory, shown in panels 0
// and 1.
class CompareTest : public DeleteTest {
protected:
    void SetUp() override {
        DeleteTest::SetUp();
        MakeDir(left());
        MakeDir(right());
    }
    std::string left() { return dir / "left"; }
    std::string right() { return dir / "right"; }

    // Sets access and modification times to the same whole second, so date criteria see exact
    // values.
    static void File(const std::string& path, const std::string& bytes, time_t mtime) {
        write_file(path, bytes);
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    void Both(const std::string& name, const std::string& l, time_t lt, const std::string& r, time_t rt) {
        File(left() + "/" + name, l, lt);
        File(right() + "/" + name, r, rt);
    }
    void OpenBoth() {
        Open(0, left());
        Open(1, right());
    }
    static std::wstring Tagged(const PANEL& p) {
        std::wstring names;
        for (int i = 0; i < p.count; ++i)
            if (p.entries[i]->tagged)
                names += std::wstring(names.empty() ? L"" : L" ") + p.entries[i]->name();
        return names;
    }
    // Counts and bytes must follow the tags.
    static void ExpectCounts(const PANEL& p) {
        int count = 0;
        std::uint64_t bytes = 0;
        for (int i = 0; i < p.count; ++i)
            if (p.entries[i]->tagged) {
                ++count;
                bytes += p.entries[i]->size;
            }
        EXPECT_EQ(p.tagged_count, count);
        EXPECT_EQ(static_cast<std::uint64_t>(p.tagged_bytes), bytes);
    }
    // Used as the contents callback wherever contents are off; any call fails the test.
    static int NeverCalled(const entry&, const entry&) {
        ADD_FAILURE() << "contents compared";
        return 0;
    }
};

TEST_F(CompareTest, DateSizeUnmatchedAndMaskRules) {
    Both("same", "xx", 1000, "xx", 1000);
    Both("newer_left", "xx", 2000, "xx", 1000);
    Both("larger_right", "xx", 1000, "xxxx", 1000);
    Both("old_large_left", "xxxx", 1000, "xx", 2000);
    Both("descript.ion", "a", 3000, "bbb", 1000);
    File(left() + "/only_left", "x", 1000);
    File(right() + "/only_right", "x", 1000);
    MakeDir(left() + "/sub");
    MakeDir(right() + "/sub");
    MakeDir(left() + "/dir_only_left");
    OpenBoth();

    struct Case {
        int time, size;
        bool unmatched;
        const wchar_t* mask;
        const wchar_t* left;
        const wchar_t* right;
    };
    // Time 1 tags the newer file of each pair in its own panel, 2 the older, 3 both; size 1 the
    // larger, 2 the smaller, 3 both. Directories and descript.ion are never tagged, dir_only_left
    // not even as unmatched, and an empty mask lets every name through like "*".
    const Case cases[] = {
        {0, 0, false, L"*", L"", L""},
        {1, 0, false, L"*", L"newer_left", L"old_large_left"},
        {2, 0, false, L"*", L"old_large_left", L"newer_left"},
        {3, 0, false, L"*", L"newer_left old_large_left", L"newer_left old_large_left"},
        {0, 1, false, L"*", L"old_large_left", L"larger_right"},
        {0, 2, false, L"*", L"larger_right", L"old_large_left"},
        {0, 3, false, L"*", L"larger_right old_large_left", L"larger_right old_large_left"},
        // Older but larger: tagged together with its partner.
        {1, 1, false, L"*", L"newer_left old_large_left", L"larger_right old_large_left"},
        {0, 0, true, L"*", L"only_left", L"only_right"},
        {3, 0, true, L"*_left", L"newer_left old_large_left only_left", L"newer_left old_large_left"},
        {0, 0, true, L"", L"only_left", L"only_right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.size << " " << c.unmatched << " "
                                        << Westring(c.mask).ToUTF8().c_str());
        // The earlier tag on "same" must be gone after each compare.
        tag(&Left(), IndexOf(Left(), L"same"), TagOn);  // earlier tags go
        CompareCriteria criteria;
        criteria.time = c.time;
        criteria.size = c.size;
        criteria.unmatched = c.unmatched;
        criteria.mask = c.mask;
        // true means the compare ran to its end.
        EXPECT_TRUE(tag_differences(Left(), Right(), criteria, NeverCalled));
        EXPECT_EQ(Tagged(Left()), c.left);
        EXPECT_EQ(Tagged(Right()), c.right);
        ExpectCounts(Left());
        ExpectCounts(Right());
    }
}

// Of three equal-date pairs, only the identical 600 KiB pair stays untagged; a change in the last
// byte and a pair of different length are tagged.
TEST_F(CompareTest, ContentsOfEqualSizesAreRead) {
    std::string big(600 * 1024, 'a');
    std::string big_changed = big;
    big_changed.back() = 'b';
    Both("equal", big, 1000, big, 1000);
    Both("last_byte", big, 1000, big_changed, 1000);
    Both("shorter", "abc", 1000, "abcd", 1000);
    OpenBoth();
    CompareCriteria criteria;
    criteria.time = 0;
    criteria.unmatched = false;
    criteria.contents = true;
    EXPECT_TRUE(tag_differences(Left(), Right(), criteria, [&](const entry& a, const entry& b) {
        return compareFileContents(Left().full_path(a.name()), Right().full_path(b.name()));
    }));
    EXPECT_EQ(Tagged(Left()), L"last_byte shorter");
    EXPECT_EQ(Tagged(Right()), L"last_byte shorter");
}

TEST_F(CompareTest, FileContentsResults) {
    std::string big(700 * 1024, 'a');
    std::string other = big;
    other[300 * 1024] = 'z';  // in the second block
    File(dir / "a", big, 1000);
    File(dir / "b", big, 1000);
    File(dir / "c", other, 1000);
    File(dir / "d", big + "x", 1000);
    // 0 means equal and 1 different, also for files that differ only by one trailing byte, in
    // either order; a queued Esc makes the call return -1.
    EXPECT_EQ(compareFileContents(W(dir / "a"), W(dir / "b")), 0);
    EXPECT_EQ(compareFileContents(W(dir / "a"), W(dir / "c")), 1);
    EXPECT_EQ(compareFileContents(W(dir / "a"), W(dir / "d")), 1);
    EXPECT_EQ(compareFileContents(W(dir / "d"), W(dir / "a")), 1);
    QueueKeys({kbEsc});
    EXPECT_EQ(compareFileContents(W(dir / "a"), W(dir / "b")), -1);
}

TEST_F(CompareTest, MissingFileIsShownAndAborts) {
    File(dir / "a", "a", 1000);
    int result = 0;
    // A file that cannot be opened is named on screen, and after Enter the compare returns -1.
    Program([&] { result = compareFileContents(W(dir / "a"), W(dir / "missing")); });
    EXPECT_TRUE(ScreenHas(Wide(dir / "missing")));
    Finish({kbEnter});
    EXPECT_EQ(result, -1);
}

TEST_F(CompareTest, AbortLeavesNoTags) {
    Both("x1", "aa", 1000, "bb", 1000);
    Both("x2", "aa", 1000, "aa", 1000);
    File(right() + "/only_right", "x", 1000);
    OpenBoth();
    CompareCriteria criteria;
    criteria.time = 0;
    criteria.contents = true;
    int calls = 0;
    EXPECT_FALSE(tag_differences(Left(), Right(), criteria,
                                 [&](const entry&, const entry&) { return ++calls == 1 ? 1 : -1; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Tagged(Left()), L"");
    EXPECT_EQ(Tagged(Right()), L"");
    ExpectCounts(Right());
}

TEST_F(CompareTest, CommandTagsAndRepaints) {
    Both("newer", "x", 2000, "x", 1000);
    Both("same", "x", 1000, "x", 1000);
    // The two FIFOs get one time, or a second boundary crossed between
    // creating them would tag the later one as newer.
    for (const std::string& pipe : {left() + "/pipe", right() + "/pipe", left() + "/pipe_or_file"}) {
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        const timespec times[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, pipe.c_str(), times, 0), 0);
    }
    File(right() + "/pipe_or_file", "", 1000);
    OpenBoth();
    // Date criterion 1 with contents on: newer gets tagged, same does not, and the dialog's Enter
    // runs the compare.
    config.CMPTime = 1;
    config.CMPSize = 0;
    config.CMPUnmatched = false;
    config.CMPContents = true;
    Program([] { directory_compare(); });
    EXPECT_TRUE(ScreenHas(L" Directory Compare "));
    EXPECT_TRUE(ScreenHas(L"Compare Contents"));
    Finish({kbEnter});
    // The FIFOs are never opened; a FIFO and a file differ by kind.
    EXPECT_EQ(Tagged(Left()), L"newer pipe_or_file");
    EXPECT_EQ(Tagged(Right()), L"pipe_or_file");
}

// Esc on the dialog keeps the earlier tags; running it with Enter finds nothing, says so, and
// clears the tag.
TEST_F(CompareTest, CancelKeepsTagsAndEmptyResultSaysSo) {
    Both("same", "x", 1000, "x", 1000);
    OpenBoth();
    tag(&Left(), IndexOf(Left(), L"same"), TagOn);
    config.CMPTime = 1;
    config.CMPUnmatched = false;
    Program([] { directory_compare(); });
    Finish({kbEsc});
    EXPECT_EQ(Tagged(Left()), L"same");

    Program([] { directory_compare(); });
    Press({kbEnter});
    EXPECT_TRUE(ScreenHas(L"No files meet the specified conditions"));
    Finish({kbEnter});
    EXPECT_EQ(Tagged(Left()), L"");
}

TEST_F(CompareTest, HotLettersChooseTheCriteria) {
    OpenBoth();
    config.CMPTime = 1;
    config.CMPSize = 0;
    config.CMPUnmatched = true;
    Program([] { directory_compare(); });
    // Alt+D and Alt+F take date from 1 to 3 and size from 0 to 3, and Alt+U clears unmatched; the
    // test then checks only the criteria saved in config.
    Press({kbAltD, kbAltF, kbAltU});
    Finish({kbEnter, kbEnter});
    EXPECT_EQ(config.CMPTime, 3);
    EXPECT_EQ(config.CMPSize, 3);
    EXPECT_FALSE(config.CMPUnmatched);
}

}  // namespace
