// Reading directories into a panel: what is listed, what is left out, the
// made-up "..", links, growth, re-reads and the failure paths.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <thread>

#include "console/keysyms.h"
#include "core/oserror.h"
#include "fake_archive.h"
#include "panel_test_support.h"
#include "panels/association.h"
#include "panels/directory.h"
#include "panels/read_panel.h"

using namespace qv;

namespace {

// Each test starts and ends with reset panels, because the panels live in the global panel_base
// and would otherwise carry one test's listing into the next.
class ReadPanel : public ::testing::Test {
protected:
    void SetUp() override {
        standard_screen_config();
        reset_panels();
    }
    void TearDown() override { reset_panels(); }

    // Reads path into the left panel; shown_directory is copied from p.path after read_panel,
    // since the read may move the panel to another directory, as the not-a-directory test shows.
    PANEL& read(const Westring& path) {
        PANEL& p = panel_base[0];
        p.path = path;
        read_panel(&p);
        p.shown_directory = p.path;
        return p;
    }

    ScratchTree dir;
    TestLayers layers;
};

// Expected order: the made-up ".." marked as a parent directory, then directories, then files by
// name; directory_bytes counts the files only, 10 + 20 = 30.
TEST_F(ReadPanel, ListsParentFirstThenDirectoriesThenFiles) {
    dir.file("b.txt", 10);
    dir.file("a.txt", 20);
    dir.dir("zdir");
    PANEL& p = read(dir.wpath());
    EXPECT_EQ(names_of(p), L".. zdir a.txt b.txt");
    EXPECT_EQ(p.entries[0]->sort_class, SortClassParent);
    EXPECT_TRUE(p.entries[0]->is_directory());
    EXPECT_EQ(p.directory_bytes, 30u);
    EXPECT_EQ(p.subdirectories.size(), 1u);
    EXPECT_TRUE(p.subdirectories.contains(L"zdir"));
}

TEST_F(ReadPanel, RootHasNoParentEntry) {
    PANEL& p = read(L"/");
    EXPECT_GT(p.count, 0);
    EXPECT_EQ(index_of(p, L".."), -1);
    EXPECT_EQ(index_of(p, L"."), -1);
}

// With Hidden off, dot names are left out of the listing, yet a hidden directory is still recorded
// among the subdirectories.
TEST_F(ReadPanel, HiddenNamesFollowTheHiddenSetting) {
    dir.file(".secret");
    dir.dir(".config");
    dir.dir("sub");
    dir.file("plain");
    config.Hidden = false;
    PANEL& p = read(dir.wpath());
    EXPECT_EQ(names_of(p), L".. sub plain");
    // A hidden directory still counts among the subdirectories met.
    EXPECT_TRUE(p.subdirectories.contains(L".config"));

    // With Hidden on, the dot names are listed in the usual order, and ".secret" at index 3
    // carries AttrHidden.
    config.Hidden = true;
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. .config sub .secret plain");
    EXPECT_TRUE(p.entries[3]->attributes & AttrHidden);
}

TEST_F(ReadPanel, FilterHidesFilesButNeverDirectories) {
    dir.file("keep.c");
    dir.file("drop.o");
    dir.dir("objs.o");
    panel_base[0].filter = L"*.c";
    PANEL& p = read(dir.wpath());
    EXPECT_EQ(names_of(p), L".. objs.o keep.c");
    // Files left out still count in the directory's bytes and nothing else.
    panel_base[0].filter = L"nothing-matches";
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. objs.o");

    // In the mask language; one that does not parse hides nothing.
    panel_base[0].filter = L"*.c|*.o";
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. objs.o drop.o keep.c");
    panel_base[0].filter = L"(*.c";
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. objs.o drop.o keep.c");
    panel_base[0].filter = L"!*.o";
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. objs.o keep.c");
}

TEST_F(ReadPanel, LinksDescribeTheirTargets) {
    dir.file("target", 1234);
    dir.dir("somewhere");
    dir.link("to_file", "target");
    dir.link("to_dir", "somewhere");
    dir.link("dangling", "no-such-file");
    PANEL& p = read(dir.wpath());

    // A link to a file is only AttrLink and takes its target's size of 1234 bytes.
    const entry* to_file = p.entries[index_of(p, L"to_file")];
    EXPECT_EQ(to_file->attributes & (AttrLink | AttrDanglingLink | AttrDirectory), AttrLink);
    EXPECT_EQ(to_file->size, 1234u);

    // A link to a directory counts as a directory and sorts among the directories.
    const entry* to_dir = p.entries[index_of(p, L"to_dir")];
    EXPECT_TRUE(to_dir->is_link());
    EXPECT_TRUE(to_dir->is_directory());
    EXPECT_EQ(to_dir->sort_class, SortClassDirectory);

    // A link to nothing keeps its own status: its size is its target's length.
    const entry* dangling = p.entries[index_of(p, L"dangling")];
    EXPECT_EQ(dangling->attributes & (AttrLink | AttrDanglingLink), AttrLink | AttrDanglingLink);
    EXPECT_FALSE(dangling->is_directory());
    // "no-such-file" is 12 characters, so the dangling link's size is 12.
    EXPECT_EQ(dangling->size, std::string("no-such-file").size());
}

TEST_F(ReadPanel, NamesThatAreNotUtf8AreListedAndUsable) {
    // The bytes 0xff and 0xfe can never appear in UTF-8, so the name cannot be decoded and must
    // still round-trip.
    const std::string raw = "bad\xff\xfe.bin";
    dir.file(raw, 7);
    PANEL& p = read(dir.wpath());
    // Two entries: ".." and the file.
    ASSERT_EQ(p.count, 2);
    const entry* e = p.entries[1];
    EXPECT_EQ(e->size, 7u);
    // The name goes back to the system as the very same bytes.
    const Estring back = p.full_path(e->name()).ToUTF8();
    EXPECT_EQ(std::string(back.c_str()), dir / raw);
    // access with F_OK returning 0 shows that the path rebuilt from the panel's name finds the
    // file.
    EXPECT_EQ(access(back.c_str(), F_OK), 0);
}

TEST_F(ReadPanel, MoreThan4096EntriesGrowTheCapacity) {
    for (int i = 0; i < 4096; ++i)
        dir.file("f" + std::to_string(i));
    PANEL& p = read(dir.wpath());
    // The 4096 files plus ".." give 4097 entries, and the capacity ends at 8192, twice 4096.
    EXPECT_EQ(p.count, 4097);  // with ".."
    EXPECT_EQ(p.capacity, 8192);
    EXPECT_STREQ(p.entries[0]->name(), L"..");
}

TEST_F(ReadPanel, ReReadKeepsTagsAndCursor) {
    dir.file("a", 100);
    dir.file("b", 200);
    dir.file("c", 400);
    dir.file("d", 800);
    // a, c and d are tagged (100, 400 and 800 bytes) and b has only was_tagged; then a is removed
    // and 0new added.
    PANEL& p = read(dir.wpath());
    for (const wchar_t* name : {L"a", L"c", L"d"}) {
        entry* e = p.entries[index_of(p, name)];
        e->tagged = true;
    }
    p.entries[index_of(p, L"b")]->was_tagged = true;
    p.cursor = index_of(p, L"c");

    std::filesystem::remove(dir / "a");
    dir.file("0new");  // sorts before the cursor's name
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. 0new b c d");
    // Only c and d are still tagged, 400 + 800 = 1200 bytes; the new file is untagged, and the
    // cursor follows the name c even though 0new shifted the indices.
    EXPECT_EQ(p.tagged_count, 2);
    EXPECT_EQ(p.tagged_bytes, 1200u);
    EXPECT_TRUE(p.entries[index_of(p, L"c")]->tagged);
    EXPECT_FALSE(p.entries[index_of(p, L"0new")]->tagged);
    EXPECT_TRUE(p.entries[index_of(p, L"b")]->was_tagged);
    EXPECT_STREQ(p.current()->name(), L"c");

    // The cursor's name gone: the cursor is kept within the listing.
    p.cursor = index_of(p, L"d");
    std::filesystem::remove(dir / "d");
    read_panel(&p);
    ASSERT_NE(p.current(), nullptr);
    EXPECT_LT(p.current_index(), p.count);
}

// Moving the panel to another directory drops the tags and puts the first entry under the cursor.
TEST_F(ReadPanel, AnotherDirectoryStartsAtTheTopWithoutTags) {
    dir.file("a");
    dir.dir("sub");
    dir.file("sub/x");
    PANEL& p = read(dir.wpath());
    p.entries[index_of(p, L"a")]->tagged = true;
    p.cursor = 2;
    p.path = Westring((dir / "sub").c_str());
    read_panel(&p);
    EXPECT_EQ(names_of(p), L".. x");
    EXPECT_EQ(p.top + p.cursor, 0);
    EXPECT_EQ(p.tagged_count, 0);
}

// A directory that does not exist yields only ".." and no stored read error.
TEST_F(ReadPanel, VanishedDirectoryListsOnlyTheParent) {
    PANEL& p = read(Westring((dir / "gone").c_str()));
    EXPECT_EQ(names_of(p), L"..");
    EXPECT_EQ(p.read_error, 0);
}

// The expected order is the one Directory itself returns, skipping "." and ".."; the entries are
// read without allocation and the loop runs while the search code is 0.
TEST_F(ReadPanel, UnsortedKeepsTheListingOrder) {
    dir.file("m");
    dir.file("a");
    dir.file("z");
    panel_base[0].sort_order = qv::SortUnsorted;
    PANEL& p = read(dir.wpath());
    std::wstring listed;
    Directory d(dir.wpath());
    entry* e = nullptr;
    for (int code = d.FindFirst(L"*", SearchPanel & ~SearchAllocate, &e); code == 0; code = d.FindNext(&e)) {
        const std::wstring name = e->name();
        if (name == L"." || name == L"..")
            continue;
        listed += L" " + name;
    }
    EXPECT_EQ(names_of(p), L".." + listed);
}

// A level the fake archive does not have leaves the panel with no entries at all, not even "..",
// so there is no current entry, and no read error is kept.
TEST_F(ReadPanel, AnArchiveLevelThatDoesNotExistHasNoEntriesAtAll) {
    dir.file("x.zip");
    PANEL& p = panel_base[0];
    const Westring root((dir / "x.zip").c_str());
    p.archive = std::make_unique<FakeArchive>(root, -1);
    p.path = root + L"/inner";
    read_panel(&p);
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.current(), nullptr);
    EXPECT_EQ(p.read_error, 0);
}

// ErrorNotReady is kept in read_error and the panel is empty.
TEST_F(ReadPanel, AMediumNotReadyIsKeptAsTheReadError) {
    dir.file("x.zip");
    PANEL& p = panel_base[0];
    const Westring root((dir / "x.zip").c_str());
    p.archive = std::make_unique<FakeArchive>(root, ErrorNotReady);
    p.path = root;
    read_panel(&p);
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.read_error, ErrorNotReady);

    // Once the medium is there, reading the same level again clears it.
    p.archive = std::make_unique<FakeArchive>(root, ErrorNoMoreFiles);
    read_panel(&p);
    EXPECT_EQ(p.read_error, 0);
    EXPECT_EQ(names_of(p), L"..");
}

// The path lies outside the archive, so the archive is closed and the plain directory holding
// x.zip is listed.
TEST_F(ReadPanel, ArchivesLeftBehindAreClosed) {
    dir.file("x.zip");
    PANEL& p = panel_base[0];
    p.archive = std::make_unique<FakeArchive>(Westring((dir / "x.zip").c_str()), -1);
    p.path = dir.wpath();
    read_panel(&p);
    EXPECT_EQ(p.archive, nullptr);
    EXPECT_EQ(names_of(p), L".. x.zip");
}

// A hidden panel is not read; read_pending is set and the listing stays empty.
TEST_F(ReadPanel, HiddenPanelIsOnlyMarkedForReading) {
    dir.file("a");
    PANEL& p = panel_base[0];
    p.visible = false;
    p.path = dir.wpath();
    read_panel(&p);
    EXPECT_TRUE(p.read_pending);
    EXPECT_EQ(p.count, 0);
}

// read_panel waits on a message box, so it runs on its own thread while this one waits for the
// screen to go idle, looks for the message on the 25 rows and answers with Return.
TEST_F(ReadPanel, NotADirectoryShowsTheMessageAndLandsInTheParent) {
    HeadlessScreen screen;
    dir.file("plain");
    PANEL& p = panel_base[0];
    p.path = Westring((dir / "plain").c_str());
    std::thread reader([&p] { read_panel(&p); });
    ASSERT_TRUE(screen.display().WaitIdle());
    bool message_shown = false;
    const std::wstring message = GetOSErrorMessage(ENOTDIR).c_str();
    for (int y = 0; y < 25; ++y)
        message_shown |= screen.row(y).find(message) != std::wstring::npos;
    EXPECT_TRUE(message_shown) << "no box with " << GetOSErrorMessage(ENOTDIR);
    screen.display().Key(xk::Return);
    reader.join();
    // The panel lands in the parent directory with the cursor on the file it could not enter.
    EXPECT_EQ(std::wstring(p.path.c_str()), std::wstring(dir.wpath().c_str()));
    EXPECT_STREQ(p.current()->name(), L"plain");
}

// However many levels of the path cannot be read, there is one message,
// and the panel lands in the nearest ancestor that can be read.  The keys
// are queued first: each message box takes one.
TEST_F(ReadPanel, ManyUnreadableLevelsGiveOneMessage) {
    struct Case {
        const char* name;
        std::string below;  // the path read, under the scratch directory
    };
    // Repeats "/level" until the tail is at least three times PATH_MAX, so the path is longer than
    // the system accepts.
    const std::string deep_tail = [] {
        std::string tail;
        while (tail.size() < 3 * PATH_MAX)
            tail += "/level";
        return tail;
    }();
    const Case cases[] = {
        {"levels under a file", "plain/a/b/c/d"},
        {"a path longer than the system allows", "plain" + deep_tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own screen so that its key queue starts empty.
        HeadlessScreen screen;
        dir.file("plain");
        // Five Return keys are queued before the read; each message box uses one, so four left in
        // the queue means exactly one box was shown.
        constexpr int QueuedKeys = 5;
        for (int i = 0; i < QueuedKeys; ++i)
            screen.display().Key(xk::Return);
        PANEL& p = panel_base[0];
        // FromUTF8 takes the long path as bytes, since dir / c.below gives a narrow string.
        p.path.FromUTF8((dir / c.below).c_str());
        read_panel(&p);
        EXPECT_EQ(console->GetEventQueueLen(), QueuedKeys - 1) << "message boxes shown";
        EXPECT_EQ(std::wstring(p.path.c_str()), std::wstring(dir.wpath().c_str()));
        ASSERT_NE(p.current(), nullptr);
        EXPECT_STREQ(p.current()->name(), L"plain");
    }
}

// The 50 files f100 to f149 follow ".." at index 0, so fNNN sits at index NNN - 99 with a page of
// 19 rows.
TEST(GotoFname, ScrollsAsLittleAsNeeded) {
    standard_screen_config();
    reset_panels();
    TestLayers layers;
    ScratchTree dir;
    for (int i = 0; i < 50; ++i)
        dir.file("f" + std::to_string(100 + i));
    PANEL& p = panel_base[0];
    p.path = dir.wpath();
    read_panel(&p);
    p.page_size = 19;
    // f130 is at index 31, below the page, so the page is scrolled just far enough to end on it:
    // top = 31 - 18 = 13, cursor 18.
    goto_fname(&p, L"f130");  // index 31: the page ends there
    EXPECT_EQ(p.top, 13);
    EXPECT_EQ(p.cursor, 18);
    // f105 at index 6 is above the page, so the page now starts on it: top 6, cursor 0.
    goto_fname(&p, L"f105");  // index 6: the page starts there
    EXPECT_EQ(p.top, 6);
    EXPECT_EQ(p.cursor, 0);
    // f110 at index 11 is already on the page from 6 to 24, so only the cursor moves, to 11 - 6 =
    // 5.
    goto_fname(&p, L"f110");  // on the page: no scrolling
    EXPECT_EQ(p.top, 6);
    EXPECT_EQ(p.cursor, 5);
    reset_panels();
}

// The cases show that matching is case-sensitive, that "?" needs exactly one character, that an
// empty pattern matches only an empty name, and that "**" matches an empty name.
TEST(WildSimple, MatchesQuestionMarksAndStars) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        bool match;
    };
    const Case cases[] = {
        {L"*", L"anything", true},    {L"*.c", L"x.c", true}, {L"*.c", L"x.C", false},
        {L"a?c", L"abc", true},       {L"a?c", L"ac", false}, {L"a*b*c", L"aXXbYYc", true},
        {L"a*b*c", L"aXXbYY", false}, {L"", L"", true},       {L"", L"x", false},
        {L"**", L"", true},           {L"?", L"", false},     {L"*aaa*b", L"aaaaaaaaaaaaaaaac", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wild_simple(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(DirectorySearch, PatternsAndDirectoryBits) {
    ScratchTree dir;
    dir.file("one.txt");
    dir.file("two.log");
    dir.dir("sub");
    dir.file(".dot");
    Directory d(dir.wpath());
    // Find returns 0 when a name matches and ErrorNoMoreFiles when none does; directories and dot
    // names need their search bits, and SearchDirectoriesOnly leaves out the files.
    EXPECT_EQ(d.Find(L"*.txt", 0), 0);
    EXPECT_EQ(d.Find(L"*.none", 0), ErrorNoMoreFiles);
    EXPECT_EQ(d.Find(L"sub", 0), ErrorNoMoreFiles);  // directories need their bit
    EXPECT_EQ(d.Find(L"sub", SearchDirectories), 0);
    EXPECT_EQ(d.Find(L".dot", 0), ErrorNoMoreFiles);  // hidden names need theirs
    EXPECT_EQ(d.Find(L".dot", SearchHidden), 0);
    EXPECT_EQ(d.Find(L"*.log", SearchDirectoriesOnly), ErrorNoMoreFiles);

    entry* e = nullptr;
    ASSERT_EQ(d.FindFirst(L"*.txt", SearchAllocate, &e), 0);
    // With SearchAllocate the caller owns the entry it gets, so EntryPtr takes it over before the
    // search is ended.
    EntryPtr owned(e);  // an allocated entry belongs to the caller
    EXPECT_STREQ(owned->name(), L"one.txt");
    d.FindEnd();

    Directory relative(dir.wpath());
    // A pattern with a directory part moves the search into "sub", which directory() then reports;
    // "sub" is empty, so the search finds nothing.
    ASSERT_EQ(relative.FindFirst(L"sub/*", SearchHidden, &e), ErrorNoMoreFiles);
    EXPECT_EQ(std::wstring(relative.directory().c_str()), std::wstring(dir.wpath().c_str()) + L"/sub");
    // A search into a directory that does not exist gives ENOENT, not ErrorNoMoreFiles.
    EXPECT_EQ(Directory().Find(Westring((dir / "missing/*").c_str()), 0), ENOENT);
}

}  // namespace
