// Where an entry lands: target names from what the user typed, and the
// facts about places that decide it.
#include "fileops/copy_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/scratch_dir.h"

namespace {

// Converts the UTF-8 test paths to Westring for the calls under test.
Westring W(const std::string& utf8) { return Westring(utf8.c_str()); }

class CopyTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        root_ = scratch_.path();
        mkdir((root_ + "/dir").c_str(), 0755);
        mkdir((root_ + "/dir/a").c_str(), 0755);
        mkdir((root_ + "/a").c_str(), 0755);
        write_file(root_ + "/file", "f");
    }
    // The source is named relative to root_, while the target is passed exactly as typed. Returns
    // editname's result in UTF-8.
    std::string Edit(const std::string& source, const std::string& target) {
        Westring result;
        editname(W(root_ + "/" + source), W(target), result);
        return result.ToUTF8().c_str();
    }
    ScratchDir scratch_{"qv-target"};
    std::string root_;
};

// Doubled slashes after a directory collapse. "*.bak" keeps the whole source name and adds ".bak".
// In "x?" the ? gives 'f', the first letter of "file". A target of "/" alone gives "/file".
TEST_F(CopyTargetTest, TheTargetNameFollowsTheTypedTarget) {
    const std::string d = root_ + "/dir";
    struct Case {
        const char* source;
        std::string target;
        std::string result;
    } cases[] = {
        {"file", root_ + "/new", root_ + "/new"},  // a new name
        {"file", d, d + "/file"},                  // into a directory
        {"file", d + "/", d + "/file"},            // a marked directory
        {"file", d + "//", d + "/file"},
        {"a", d + "/a", d + "/a"},  // same name: merged into
        {"a", d, d + "/a"},
        {"file", root_ + "/file", root_ + "/file"},  // the source itself
        {"a", root_ + "/a", root_ + "/a"},
        {"file", d + "/*.bak", d + "/file.bak"},  // a rename pattern
        {"file", d + "/x?", d + "/xf"},
        {"file", "/", "/file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Edit(c.source, c.target), c.result);
    }
}

// Paths are compared after resolving symlinks, "." and "..". A directory counts as below itself,
// and a path that does not exist is never below anything.
TEST_F(CopyTargetTest, BelowIsDecidedByTheDirectoriesNotTheirNames) {
    ASSERT_EQ(symlink((root_ + "/dir/a").c_str(), (root_ + "/via").c_str()), 0);
    EXPECT_TRUE(IsBelow(W(root_ + "/dir/a"), W(root_ + "/dir")));
    EXPECT_TRUE(IsBelow(W(root_ + "/dir"), W(root_ + "/dir")));
    EXPECT_TRUE(IsBelow(W(root_ + "/via"), W(root_ + "/dir")));  // through a link
    EXPECT_TRUE(IsBelow(W(root_ + "/dir/./a/.."), W(root_ + "/dir")));
    EXPECT_FALSE(IsBelow(W(root_ + "/a"), W(root_ + "/dir")));
    EXPECT_FALSE(IsBelow(W(root_ + "/dir"), W(root_ + "/dir/a")));
    EXPECT_FALSE(IsBelow(W(root_ + "/missing"), W(root_ + "/dir")));
    EXPECT_TRUE(IsBelow(W(root_), W("/")));
}

// Only a drive letter or a //host/share prefix counts as a volume. Plain absolute and relative
// paths give an empty string.
TEST(DetermineVolume, OnlyDrivesAndSharesAreVolumes) {
    EXPECT_STREQ(DetermineVolume(L"C:/x").c_str(), L"C:");
    EXPECT_STREQ(DetermineVolume(L"//host/share/dir").c_str(), L"//host/share");
    EXPECT_STREQ(DetermineVolume(L"/usr/bin").c_str(), L"");
    EXPECT_STREQ(DetermineVolume(L"relative").c_str(), L"");
}

}  // namespace
