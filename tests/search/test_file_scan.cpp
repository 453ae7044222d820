/*
 * Runs FileScan over a scratch tree and records, through the Collected listener, each directory
 * the walk enters and each match with its text position. SetUp builds three subdirectories, six
 * files (one hidden), a FIFO and two symlinks leading back up the tree. Scan fills FileScanOptions
 * and runs the walk with the fixture's shared abort flag. The tests cover mask expressions, walk
 * order, content search in several encodings, abort, unreadable entries (checked in a child run as
 * nobody) and mounts (in a private mount namespace).
 */
#include "search/file_scan.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "search/encoded_text.h"
#include "search/found_files.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/scratch_dir.h"

using qv::Mask;

namespace {

// What a walk found, by path below the root, and the directories it
// entered in order.
struct Collected : FileScanListener {
    // The root is kept to turn every reported path into one relative to it.
    explicit Collected(const std::string& root) : root_(root) {}
    void Entering(const Westring& directory) override { entered.push_back(Relative(directory)); }
    void Found(const entry& match, const Westring& path, std::int64_t position) override {
        // position is NoTextAsked when no text was asked, CannotOpen when the file could not be
        // read, otherwise the match offset.
        found[Relative(path)] = position;
        EXPECT_EQ(Westring(match.name()), path.filename()) << "the record is named by the entry's own name";
    }
    std::vector<std::string> Names() const {
        // Comes out in map key order, bytewise, so "sub/B/e.txt" sorts before "sub/c.txt".
        std::vector<std::string> names;
        for (const auto& [name, position] : found)
            names.push_back(name);
        return names;
    }
    std::string Relative(const Westring& path) const {
        const std::string p = utf8(path);
        // Strips the root and its slash: root /s and path /s/sub/c.txt give "sub/c.txt"; the root
        // itself becomes ".".
        return p.size() > root_.size() ? p.substr(root_.size() + 1) : ".";
    }
    std::string root_;
    std::map<std::string, std::int64_t> found;
    std::vector<std::string> entered;
};

class FileScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        Dir("sub");
        Dir("sub/deep");
        Dir("sub/B");
        scratch_.Write("a.txt", "say hello world");
        scratch_.Write("b.log", "HELLO");
        scratch_.Write(".hidden.txt", "hello");
        scratch_.Write("sub/c.txt", "nothing");
        scratch_.Write("sub/B/e.txt", "shell");
        scratch_.Write("sub/deep/d.txt", "hello");
        // The FIFO is named .txt so name masks list it, while content search must pass it over.
        ASSERT_EQ(mkfifo((scratch_ / "pipe.txt").c_str(), 0644), 0);
        // Links back up the tree: a walk that followed them would never end.
        ASSERT_EQ(symlink(scratch_.path().c_str(), (scratch_ / "sub/deep/loop").c_str()), 0);
        ASSERT_EQ(symlink("..", (scratch_ / "sub/up").c_str()), 0);
    }
    void Dir(const std::string& name) { ASSERT_EQ(mkdir((scratch_ / name).c_str(), 0755), 0); }

    // Defaults: no text (names only), recursion on, hidden entries included, case ignored, no
    // whole-word rule; every run here must finish without abort.
    Collected Scan(const wchar_t* mask, const wchar_t* text = L"", bool recurse = true, bool hidden = true,
                   bool caseSensitive = false, bool wholeWord = false) {
        FileScanOptions options;
        options.start = Westring(scratch_.path().c_str());
        options.mask = Mask(mask);
        options.text = text;
        options.recurse = recurse;
        options.hidden = hidden;
        options.caseSensitive = caseSensitive;
        options.wholeWord = wholeWord;
        Collected found(scratch_.path());
        FileScan scan(options, abort_);
        EXPECT_TRUE(scan.Run(found));
        return found;
    }

    ScratchDir scratch_;
    // Shared with each FileScan; setting it before Run stops the walk.
    std::atomic<bool> abort_{false};
};

using Names = std::vector<std::string>;

// Names in the order std::map keeps them (byte order).
TEST_F(FileScanTest, MaskExpressionsPickNamesAcrossTheTree) {
    struct Case {
        const wchar_t* mask;
        bool recurse, hidden;
        Names expected;
    } cases[] = {
        {L"*.txt",
         true,
         true,
         {".hidden.txt", "a.txt", "pipe.txt", "sub/B/e.txt", "sub/c.txt", "sub/deep/d.txt"}},
        {L"*.txt", true, false, {"a.txt", "pipe.txt", "sub/B/e.txt", "sub/c.txt", "sub/deep/d.txt"}},
        {L"*.txt", false, true, {".hidden.txt", "a.txt", "pipe.txt"}},
        {L"(*.txt|*.log)&!?.txt", true, false, {"b.log", "pipe.txt"}},
        {L"loop|up|deep", true, true, {"sub/deep", "sub/deep/loop", "sub/up"}},
        {L"%size>4&!*.log", true, false, {"a.txt", "sub/B/e.txt", "sub/c.txt", "sub/deep/d.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.mask));
        const Collected found = Scan(c.mask, L"", c.recurse, c.hidden);
        EXPECT_EQ(found.Names(), c.expected);
        // No text was asked, so no match carries a position.
        for (const auto& [name, position] : found.found)
            EXPECT_EQ(position, NoTextAsked) << name;
    }
}

// Depth first, siblings in the panels' name order (case does not decide);
// the links back up the tree are never entered.
TEST_F(FileScanTest, TheWalkEntersEachDirectoryOnceDepthFirst) {
    const Collected found = Scan(L"*");
    // B comes before deep because case does not decide the order; sub/up and sub/deep/loop never
    // appear.
    EXPECT_EQ(found.entered, (Names{".", "sub", "sub/B", "sub/deep"}));
}

// Only regular files are searched for a text; the FIFO, which would block
// a reader, is passed over.
TEST_F(FileScanTest, ContentSearchListsRegularFilesThatHoldTheText) {
    struct Case {
        const wchar_t* text;
        bool caseSensitive, wholeWord;
        std::map<std::string, std::int64_t> expected;
    } cases[] = {
        {L"hello", false, false, {{".hidden.txt", 0}, {"a.txt", 4}, {"b.log", 0}, {"sub/deep/d.txt", 0}}},
        {L"HELLO", true, false, {{"b.log", 0}}},
        {L"hell",
         false,
         false,
         {{".hidden.txt", 0}, {"a.txt", 4}, {"b.log", 0}, {"sub/B/e.txt", 1}, {"sub/deep/d.txt", 0}}},
        {L"hell", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        EXPECT_EQ(Scan(L"*", c.text, true, true, c.caseSensitive, c.wholeWord).found, c.expected);
    }
}

// A text of ASCII letters is first looked for as bytes in every encoding
// (cases folded); one with other letters goes straight to the text search.
TEST_F(FileScanTest, ContentSearchReadsEachEncoding) {
    for (const Encoding& enc : Encodings())
        scratch_.Write(std::string("enc-") + enc.name, EncodeFile(enc, U"Gr\u00fc\u00dfe aus K\u00f6ln"));
    struct Case {
        const wchar_t* text;
        std::u32string before;
    } cases[] = {{L"K\u00d6LN", U"Gr\u00fc\u00dfe aus "}, {L"AUS k", U"Gr\u00fc\u00dfe "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        FileScanOptions options;
        options.start = Westring(scratch_.path().c_str());
        options.mask = Mask(L"enc-*");
        options.text = c.text;
        options.codePage = 1252;
        Collected found(scratch_.path());
        FileScan scan(options, abort_);
        ASSERT_TRUE(scan.Run(found));
        std::map<std::string, std::int64_t> expected;
        for (const Encoding& enc : Encodings())
            expected[std::string("enc-") + enc.name] =
                std::int64_t(enc.mark.size() + Encode(enc, c.before).size());
        EXPECT_EQ(found.found, expected);
    }
}

TEST_F(FileScanTest, AnAbortStopsTheWalk) {
    // Set before Run: the walk returns false and reports nothing.
    abort_ = true;
    FileScanOptions options;
    options.start = Westring(scratch_.path().c_str());
    options.mask = Mask(L"*");
    Collected found(scratch_.path());
    FileScan scan(options, abort_);
    EXPECT_FALSE(scan.Run(found));
    EXPECT_TRUE(found.found.empty());
}

// An unreadable directory is counted and passed over; the walk goes on.
TEST_F(FileScanTest, AnUnreadableDirectoryIsCountedAndSkipped) {
    // Root ignores permission bits, so the walk runs in a child as nobody; the scratch root is
    // first opened to 0755 so nobody can enter it.
    ASSERT_EQ(chmod((scratch_ / "sub/B").c_str(), 0), 0);
    ASSERT_EQ(chmod((scratch_ / "sub/deep/d.txt").c_str(), 0), 0);
    const std::string root = scratch_.path();
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        chmod(root.c_str(), 0755);
        if (std::string why = become_nobody(); !why.empty())
            return why;
        FileScanOptions options;
        options.start = Westring(root.c_str());
        options.mask = Mask(L"*.txt");
        options.text = L"hello";
        Collected found(root);
        std::atomic<bool> abort{false};
        FileScan scan(options, abort);
        if (!scan.Run(found))
            return "the walk stopped";
        if (scan.unreadableDirectories() != 1)
            return "unreadable directories: " + std::to_string(scan.unreadableDirectories());
        // sub/B is the one unreadable directory; d.txt is listed by name with CannotOpen, and
        // c.txt lacks hello.
        if (found.Names() != Names{".hidden.txt", "a.txt", "sub/deep/d.txt"})
            return "found " + std::to_string(found.found.size()) + " names";
        if (found.found["sub/deep/d.txt"] != CannotOpen)
            return "the closed file was not marked as one that cannot be opened";
        return "";
    });
    EXPECT_CHILD_OK(outcome);
}

// In a mount namespace of its own: the tree mounted again inside itself,
// and a proc file system in it.  The walk enters the bound copy's
// directories never (they are the ones already entered) and proc not at
// all.
TEST_F(FileScanTest, BindMountsDoNotLoopAndPseudoFileSystemsAreSkipped) {
    Dir("again");
    Dir("proc");
    const std::string root = scratch_.path();
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        if (geteuid() != 0)
            return "skip: mounting needs root";
        // A private recursive mount namespace keeps the test's mounts out of the parent's.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "skip: no private mount namespace";
        if (mount(root.c_str(), (root + "/again").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return "skip: cannot bind-mount";
        if (mount("proc", (root + "/proc").c_str(), "proc", 0, nullptr) != 0)
            return "skip: cannot mount proc";
        FileScanOptions options;
        options.start = Westring(root.c_str());
        // "self" would match proc/self if the walk entered proc.
        options.mask = Mask(L"*.txt|self");
        Collected found(root);
        std::atomic<bool> abort{false};
        FileScan scan(options, abort);
        if (!scan.Run(found))
            return "the walk stopped";
        // The same four directories as without mounts: neither the bound copy in again nor proc is
        // walked.
        if (found.entered != Names{".", "sub", "sub/B", "sub/deep"})
            return "entered " + std::to_string(found.entered.size()) + " directories";
        if (found.found.count("proc/self") || found.found.count("again/a.txt"))
            return "the walk went into proc or the bound copy";
        return "";
    });
    EXPECT_CHILD_OK(outcome);
}

TEST(PseudoFileSystems, ProcIsAmongThem) {
    struct stat st;
    ASSERT_EQ(stat("/proc/self", &st), 0);
    // The device of /proc/self must be among the pseudo file system devices the walk skips.
    EXPECT_EQ(PseudoFileSystemDevices().count(st.st_dev), 1u);
}

}  // namespace
