/*
 * Tests ReplaceInFile against files written into a fresh scratch directory. Each test builds a
 * file, runs one TextReplacement through the fixture's Replace wrapper, and checks the
 * ReplaceOutcome status and count along with the bytes left on disk. Helpers read a file's inode
 * and count a directory's entries, so a test can tell whether a file was rewritten in place, left
 * untouched, or left a temporary copy beside it. Tests that need root, another user or a private
 * mount run their body in a forked child through run_in_child. That body returns a text, which
 * EXPECT_CHILD_OK turns into a pass, a skip or a failure.
 */
#include "search/text_replace.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "search/encoded_text.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

// Matching is case-insensitive and substring-based unless the caller asks otherwise. Every request
// built here carries the same fixed codePage, so only the text, the replacement and the two flags
// vary between tests.
TextReplacement Replacing(const wchar_t* text, const wchar_t* replacement, bool caseSensitive = false,
                          bool wholeWord = false) {
    TextReplacement what;
    what.text = text;
    what.replacement = replacement;
    what.caseSensitive = caseSensitive;
    what.wholeWord = wholeWord;
    what.codePage = 1252;
    return what;
}

// Comparing the inode before and after a call tells whether the path now names a new file rather
// than the old one changed in place.
ino_t Inode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_ino;
}

// Walks a directory_iterator up to the default-constructed end iterator. The tests compare the
// count with the files they made, to see that no temporary copy was left behind.
std::size_t EntriesIn(const std::string& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

class TextReplaceTest : public ::testing::Test {
protected:
    // Converts the narrow path to a Westring, so tests only handle std::string paths.
    ReplaceOutcome Replace(const std::string& path, const TextReplacement& what) {
        return ReplaceInFile(Westring(path.c_str()), what);
    }
    ScratchDir scratch_;
};

// The text and the replacement are written as the file's encoding holds
// them; the byte order mark stays.
TEST_F(TextReplaceTest, ReplacesInTheFilesOwnEncoding) {
    // Each encoding writes the same text with the accented word in lower and upper case. The
    // expected bytes go through the same EncodeFile, so a byte order mark must survive unchanged.
    for (const Encoding& enc : Encodings()) {
        SCOPED_TRACE(enc.name);
        const std::string path =
            scratch_.Write(enc.name, EncodeFile(enc, U"one \u00e9mile two \u00c9MILE three"));
        // Case-insensitive by default, so both the lower-case and the upper-case form match,
        // giving a count of 2.
        const ReplaceOutcome outcome = Replace(path, Replacing(L"\u00e9mile", L"Zo\u00eb"));
        EXPECT_EQ(outcome.status, ReplaceStatus::Replaced);
        EXPECT_EQ(outcome.count, 2);
        EXPECT_EQ(read_file(path), EncodeFile(enc, U"one Zo\u00eb two Zo\u00eb three"));
    }
}

// One input, four flag combinations on "cat Cat cats cat". Without flags all four hit. Case
// sensitivity drops "Cat", giving 3. Whole words drops the "cat" inside "cats", giving 3. Both
// flags leave only the first and last words, giving 2.
TEST_F(TextReplaceTest, CaseAndWholeWordsDecideWhatIsReplaced) {
    struct Case {
        bool caseSensitive, wholeWord;
        const char* expected;
        int count;
    } cases[] = {
        {false, false, "x x xs x", 4},
        {true, false, "x Cat xs x", 3},
        {false, true, "x x cats x", 3},
        {true, true, "x Cat cats x", 2},
    };
    for (const Case& c : cases) {
        // The file is written again for each case, because the previous case's replacement changed
        // it.
        const std::string path = scratch_.Write("f", "cat Cat cats cat");
        const ReplaceOutcome outcome = Replace(path, Replacing(L"cat", L"x", c.caseSensitive, c.wholeWord));
        EXPECT_EQ(outcome.count, c.count);
        EXPECT_EQ(read_file(path), c.expected);
    }
}

// Matches that straddle the edges of the blocks the file is read in are
// each replaced once, and the replacement may be empty or longer.
TEST_F(TextReplaceTest, CountsMatchesAcrossBlockEdges) {
    std::string text(300000, '.');
    // The needle at 4093 covers bytes 4093 to 4098, across 4096. Likewise 8190 crosses 8192, 65533
    // crosses 65536, 131070 crosses 131072 and 262141 crosses 262144. The needle at 0 starts the
    // file, and the one at 299994 ends it exactly at byte 300000.
    std::vector<std::size_t> at = {0, 4093, 8190, 65533, 131070, 262141, 299994};
    for (std::size_t p : at)
        text.replace(p, 6, "needle");
    for (const wchar_t* replacement : {L"", L"pin", L"a much longer thread"}) {
        // Rewritten from text each round, since the previous round replaced every needle.
        const std::string path = scratch_.Write("big", text);
        const ReplaceOutcome outcome = Replace(path, Replacing(L"needle", replacement, true));
        EXPECT_EQ(outcome.count, int(at.size()));
        std::string expected = text;
        const std::string r = utf8(replacement);
        // The search resumes just past each inserted replacement, so a replacement is never
        // matched again. With the empty replacement it resumes at the same offset.
        for (std::size_t p = expected.find("needle"); p != std::string::npos;
             p = expected.find("needle", p + r.size()))
            expected.replace(p, 6, r);
        EXPECT_EQ(read_file(path), expected);
    }
}

// Files that are not rewritten keep their inode: no match, an encoding
// that cannot hold the replacement, a file with several names.
TEST_F(TextReplaceTest, LeavesFilesItMustNotRewriteAlone) {
    const std::string plain = scratch_.Write("plain", "nothing here");
    // \xE9 is one byte here, and the replacement is a character outside what this file's text can
    // hold, so the expected status is Unencodable.
    const std::string latin = scratch_.Write("latin", "caf\xE9 au lait");
    const std::string linked = scratch_.Write("linked", "a word");
    // A second name for the same inode gives the file a link count of two, which must yield
    // HardLinks.
    ASSERT_EQ(link(linked.c_str(), (scratch_ / "second-name").c_str()), 0);
    struct Case {
        std::string path;
        TextReplacement what;
        ReplaceStatus status;
    } cases[] = {
        {plain, Replacing(L"word", L"x"), ReplaceStatus::NoMatch},
        {latin, Replacing(L"caf\u00e9", L"\u8336"), ReplaceStatus::Unencodable},
        {linked, Replacing(L"word", L"x"), ReplaceStatus::HardLinks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = read_file(c.path);
        // Content and inode are taken first, so the checks below prove the file was neither
        // changed nor swapped for a new one.
        const ino_t inode = Inode(c.path);
        EXPECT_EQ(Replace(c.path, c.what).status, c.status);
        EXPECT_EQ(read_file(c.path), before);
        EXPECT_EQ(Inode(c.path), inode);
    }
    // The count is four: the three files plus the second name of the hard link. A fifth entry
    // would be a leftover copy.
    EXPECT_EQ(EntriesIn(scratch_.path()), 4u) << "no temporary file is left";
}

// A link stays a link to the rewritten file, which keeps its mode.
TEST_F(TextReplaceTest, KeepsSymbolicLinksAndTheMode) {
    const std::string target = scratch_.Write("target", "old text");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link_path = scratch_ / "link";
    // The link target is relative and resolves inside the scratch directory.
    ASSERT_EQ(symlink("target", link_path.c_str()), 0);
    EXPECT_EQ(Replace(link_path, Replacing(L"old", L"new")).status, ReplaceStatus::Replaced);
    struct stat st {};
    // lstat does not follow the link, so S_ISLNK shows the link itself was not replaced by a
    // regular file.
    ASSERT_EQ(lstat(link_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(target), "new text");
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // Only the permission bits are compared; the file-type bits are masked off.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A full file system: the new copy cannot be written, the original stays
// byte for byte and the copy is gone.
TEST_F(TextReplaceTest, AFullFileSystemLeavesTheOriginal) {
    const std::string mount_point = scratch_ / "small";
    ASSERT_EQ(mkdir(mount_point.c_str(), 0755), 0);
    // Runs in a child because unshare and mount change that process's mount namespace. A missing
    // privilege becomes a skip, not a failure.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        if (geteuid() != 0)
            return "skip: mounting a file system of its own needs root";
        // The whole tree is made private so the tmpfs mounted below stays inside this namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "skip: no private mount namespace";
        // 64k holds the 41006-byte original (40000 + 6 + 1000). It cannot also hold a second,
        // slightly longer copy, so writing the new copy runs out of space.
        if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
            return "skip: cannot mount a tmpfs";
        const std::string original = std::string(40000, 'a') + " word " + std::string(1000, 'b');
        const std::string path = mount_point + "/f";
        write_file(path, original);
        if (read_file(path) != original)
            return "the original did not fit";
        const ReplaceOutcome r = ReplaceInFile(Westring(path.c_str()), Replacing(L"word", L"sentence"));
        if (r.status != ReplaceStatus::Failed || r.error != ENOSPC)
            return "the replacement did not fail with ENOSPC: " + std::to_string(r.error);
        if (read_file(path) != original)
            return "the original changed";
        // Only the original may remain on the small file system.
        if (EntriesIn(mount_point) != 1)
            return "the new copy was left behind";
        return "";
    });
    EXPECT_CHILD_OK(outcome);
}

// As an ordinary user: a read-only file, and a writable file in a
// directory the user may not write to.
TEST_F(TextReplaceTest, PermissionsRefuseTheRewriteAndKeepTheFile) {
    const std::string open_dir = scratch_ / "open";
    const std::string closed_dir = scratch_ / "closed";
    ASSERT_EQ(mkdir(open_dir.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(closed_dir.c_str(), 0755), 0);
    const std::string read_only = open_dir + "/ro";
    const std::string in_closed = closed_dir + "/rw";
    write_file(read_only, "a word");
    write_file(in_closed, "a word");
    ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
    ASSERT_EQ(chmod(in_closed.c_str(), 0666), 0);
    // At 0755 the scratch directory and closed_dir let nobody pass through but not create files.
    // open_dir stays writable by all.
    ASSERT_EQ(chmod(scratch_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(open_dir.c_str(), 0777), 0);
    // The child drops for good to the unprivileged user, or returns a skip reason when not running
    // as root.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        if (std::string why = become_nobody(); !why.empty())
            return why;
        for (const std::string& path : {read_only, in_closed}) {
            const ReplaceOutcome r = ReplaceInFile(Westring(path.c_str()), Replacing(L"word", L"x"));
            // Refusal must come as Failed with a nonzero error, for a read-only file and for a
            // file in a directory nobody cannot write to.
            if (r.status != ReplaceStatus::Failed || r.error == 0)
                return path + " was rewritten";
            if (read_file(path) != "a word")
                return path + " changed";
        }
        // open_dir is writable by all, so a copy could have been made there. Only the read-only
        // file may remain.
        if (EntriesIn(open_dir) != 1)
            return "a temporary file was left behind";
        return "";
    });
    EXPECT_CHILD_OK(outcome);
}

}  // namespace
