// The directory tree of an archive and the sizes of its directories:
// every directory a member path names, stored or only implied by a deeper
// member, below the archive's own path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_fixture.h"
#include "fileops/du.h"
#include "panels/tree.h"

namespace {

class ArchiveTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        // "a", "a/b", "a/b/c", "ab" and "docs" come only from member paths
        // (-D stores no directories); "empty" is a stored directory.  "ab"
        // shares its first letter with "a".
        ASSERT_TRUE(
            dir.sh("mkdir -p src/a/b/c src/ab src/docs src/empty && printf 12345 > src/a/b/c/deep.txt"
                   " && printf 123 > src/a/one.txt && printf %100s '' > src/ab/z.txt"
                   " && printf 1234567 > src/docs/x.txt && printf 12345678 > src/top.bin"
                   " && cd src && zip -q -D -r ../t.zip a ab docs top.bin && zip -q ../t.zip empty"));
        path = dir / "t.zip";
    }

    // The tree in pre-order, "depth name" a line.
    static std::vector<std::string> lines(const TREENODE* node) {
        std::vector<std::string> out;
        out.push_back(std::to_string(node->depth) + " " + utf8(node->name));
        for (const TREENODE* c = node->child; c; c = c->next)
            for (const std::string& line : lines(c))
                out.push_back(line);
        return out;
    }

    ArchiveScratch dir;
    std::string path;
};

TEST_F(ArchiveTreeTest, TheTreeHoldsEveryDirectorySortedBelowTheArchivePath) {
    QuietArchive quiet(path);
    ASSERT_FALSE(quiet.archive.in_error());
    const std::unique_ptr<CTree> tree = quiet.archive.MakeTree();
    ASSERT_TRUE(tree->root);
    EXPECT_EQ(lines(tree->root.get()),
              (std::vector<std::string>{"0 " + path, "1 a", "2 b", "3 c", "1 ab", "1 docs", "1 empty"}));
    EXPECT_TRUE(tree->valid);
    EXPECT_TRUE(tree->transient);  // no tree file holds it

    const Westring root(path.c_str());
    const TREENODE* c = tree->Find(root + L"/a/b/c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, L"c");
    EXPECT_EQ(treeFullPath(c), root + L"/a/b/c");
    EXPECT_EQ(treeFullPath(tree->root.get()), root);
    EXPECT_EQ(tree->Find(root), tree->root.get());
    EXPECT_EQ(tree->Find(root + L"/"), tree->root.get());
    for (const Westring& outside : {root + L"/a/x", root + L"x/a", Westring(L"/a"), Westring(L"a/b")})
        EXPECT_EQ(tree->Find(outside), nullptr) << utf8(outside);
}

TEST_F(ArchiveTreeTest, UsageAddsTheMembersOfADirectoryAndEverythingBelowIt) {
    QuietArchive quiet(path);
    ASSERT_FALSE(quiet.archive.in_error());
    const struct {
        const wchar_t* level;
        std::uint64_t files, bytes;
    } cases[] = {
        {L"", 5, 123}, {L"a", 2, 8}, {L"a/b", 1, 5}, {L"ab", 1, 100}, {L"docs", 1, 7}, {L"empty", 0, 0},
    };
    for (const auto& c : cases) {
        DirectoryUsage usage;
        quiet.archive.du(Westring(c.level), usage);
        EXPECT_EQ(usage.files.load(), c.files) << utf8(Westring(c.level));
        EXPECT_EQ(usage.bytes.load(), c.bytes) << utf8(Westring(c.level));
    }
}

}  // namespace
