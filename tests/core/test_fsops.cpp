#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/diskspace.h"
#include "core/editname.h"
#include "core/fsops.h"
#include "core/nls.h"
#include "core/oserror.h"
#include "core/pathresolve.h"
#include "support/scratch_dir.h"

namespace {

Westring W(const std::string& utf8) { return Westring(utf8.c_str()); }

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

TEST(DosDelete, RemovesFilesAndLinksButReportsWhatIsMissing) {
    ScratchDir dir;
    std::string file = dir.Write("file", "x");
    EXPECT_EQ(DosDelete(W(file)), 0);
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(DosDelete(W(file)), ENOENT);

    // A link to a read-only target is the link's business, not the target's.
    std::string target = dir.Write("target", "t");
    chmod(target.c_str(), 0444);
    std::string toTarget = dir / "link";
    ASSERT_EQ(symlink(target.c_str(), toTarget.c_str()), 0);
    EXPECT_EQ(DosDelete(W(toTarget)), 0);
    EXPECT_FALSE(Exists(toTarget));
    EXPECT_TRUE(Exists(target));

    std::string dangling = dir / "dangling";
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), dangling.c_str()), 0);
    EXPECT_EQ(DosDelete(W(dangling)), 0);
    EXPECT_FALSE(Exists(dangling));
}

TEST(Directories, MakeAndDelete) {
    ScratchDir dir;
    std::string sub = dir / "sub";
    EXPECT_EQ(MakeDirectory(W(sub)), 0);
    EXPECT_EQ(MakeDirectory(W(sub)), EEXIST);
    dir.Write("sub/inner", "");
    EXPECT_EQ(DosDeleteDir(W(sub)), ENOTEMPTY);
    EXPECT_EQ(unlink((sub + "/inner").c_str()), 0);
    EXPECT_EQ(DosDeleteDir(W(sub)), 0);
    EXPECT_EQ(DosDeleteDir(W(sub)), ENOENT);
    EXPECT_EQ(MakeDirectory(W(dir / "missing/deeper")), ENOENT);
}

TEST(DosMove, NeverReplacesAnExistingTarget) {
    ScratchDir dir;
    std::string a = dir.Write("a", "source");
    std::string b = dir.Write("b", "target");
    EXPECT_EQ(DosMove(W(a), W(b)), EEXIST);
    EXPECT_EQ(read_file(a), "source");
    EXPECT_EQ(read_file(b), "target");

    // A dangling link at the target counts as existing too.
    std::string dangling = dir / "dangling";
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), dangling.c_str()), 0);
    EXPECT_EQ(DosMove(W(a), W(dangling)), EEXIST);
    EXPECT_EQ(read_file(a), "source");

    // A hard link is the same file, but under a different name, not a
    // case-only rename: still refused.
    std::string hard = dir / "hard";
    ASSERT_EQ(link(a.c_str(), hard.c_str()), 0);
    EXPECT_EQ(DosMove(W(a), W(hard)), EEXIST);
    EXPECT_TRUE(Exists(a));
}

TEST(DosMove, RenamesFilesAndDirectories) {
    ScratchDir dir;
    std::string a = dir.Write("a", "data");
    std::string c = dir / "c";
    EXPECT_EQ(DosMove(W(a), W(c)), 0);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(read_file(c), "data");

    ASSERT_EQ(mkdir((dir / "d1").c_str(), 0755), 0);
    dir.Write("d1/f", "in");
    EXPECT_EQ(DosMove(W(dir / "d1"), W(dir / "d2")), 0);
    EXPECT_EQ(read_file(dir / "d2/f"), "in");
    EXPECT_EQ(DosMove(W(dir / "missing"), W(dir / "x")), ENOENT);
}

TEST(DosMove, SameFileUnderCaseVariantIsRenamed) {
    // On a case-insensitive file system "name" and "NAME" are one entry.
    // Here two hard links stand in for that: the same file, names equal
    // but for case, which must not be refused as an existing target.
    ScratchDir dir;
    std::string lower = dir.Write("name", "data");
    std::string upper = dir / "NAME";
    ASSERT_EQ(link(lower.c_str(), upper.c_str()), 0);
    EXPECT_EQ(DosMove(W(lower), W(upper)), 0);
    EXPECT_EQ(read_file(upper), "data");
    // rename() between two names of one file does nothing: the old
    // spelling must be gone all the same.
    EXPECT_FALSE(Exists(lower));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // The same name as source and target is a successful no-op.
    EXPECT_EQ(DosMove(W(upper), W(upper)), 0);
    EXPECT_EQ(read_file(upper), "data");
}

struct EditNameCase {
    const wchar_t* source;
    const wchar_t* pattern;
    const wchar_t* result;
};

TEST(DosEditName, PatternTable) {
    const EditNameCase cases[] = {
        {L"report.txt", L"*.bak", L"report.bak"},
        {L"report.txt", L"*.*", L"report.txt"},
        {L"report.txt", L"new_*.*", L"new_report.txt"},
        {L"report.txt", L"?????", L"repor"},
        {L"ab", L"????", L"ab"},     // "?" past the end writes nothing
        {L"a.b.c", L"*.*", L"a.b"},  // "*" stops at the next "."
        {L"a.b.c", L"*.*.*", L"a.b.c"},
        {L"noext", L"*.old", L"noext.old"},
        {L"report.txt", L"x.*", L"x.txt"},  // "." skips the source's name part
        {L"report.txt", L"copy", L"copy"},
        {L"r.txt", L"?.?", L"r.t"},
        {L"\x00e9t\x00e9.doc", L"*.bak", L"\x00e9t\x00e9.bak"},
        {L"", L"*.x", L".x"},
    };
    for (const EditNameCase& c : cases) {
        Westring result = DosEditName(c.source, c.pattern);
        EXPECT_EQ(fncompare(result.c_str(), c.result), 0)
            << Westring(c.source) << " + " << Westring(c.pattern) << " gave " << result;
    }
}

struct ResolveCase {
    const wchar_t* path;
    const wchar_t* base;
    int rc;
    const wchar_t* result;
};

TEST(ResolvePath, TypedPathTable) {
    const ResolveCase cases[] = {
        {L"/usr/local/bin", L"/x", 0, L"/usr/local/bin"},
        {L"bin", L"/usr/local", 0, L"/usr/local/bin"},
        {L"..", L"/usr/local", 0, L"/usr"},
        {L"...", L"/usr/local/share", 0, L"/usr"},  // n dots go up n - 1
        {L"./a/./b/", L"/r", 0, L"/r/a/b"},
        {L"a\\b", L"/r", 0, L"/r/a/b"},  // typed "\" is a separator
        {L"..", L"/", -1, nullptr},      // above the root
        {L"/..", L"/x", -1, nullptr},
        {L"a/../..", L"/", -1, nullptr},
        {L"../..", L"/a", -1, nullptr},
        {L"/", L"/x", 0, L"/"},
        {L"a/..", L"/", 0, L"/"},
        {L"x", L"/dir/...", 0, L"/dir/.../x"},  // the base's dots are a name
        {L"x", L"/back\\slash", 0, L"/back\\slash/x"},
        {L"//a//b", L"/x", 0, L"/a/b"},
        {L"..a", L"/r", 0, L"/r/..a"},
        {L"x", L"relative", -1, nullptr},
    };
    for (const ResolveCase& c : cases) {
        Westring path = c.path;
        Westring base = c.base;
        EXPECT_EQ(ResolvePath(path, &base), c.rc) << Westring(c.path) << " in " << base;
        if (c.result)
            EXPECT_EQ(fncompare(path.c_str(), c.result), 0) << path;
        else
            EXPECT_EQ(fncompare(path.c_str(), c.path), 0) << "left untouched";
    }
}

// A start directory in the ini file may be a path of any length: resolving
// it stays linear.  At this size a join that searched for the end of the
// text on each component takes minutes, past the test's time limit.
TEST(ResolvePath, APathOfAMillionComponentsInOnePass) {
    constexpr int Components = 1000000;
    std::wstring typed;
    for (int i = 0; i < Components; ++i)
        typed += i % 2 ? L"\\b" : L"/a";
    typed += L"/../c";
    Westring path = Westring::FromChars(typed.data(), static_cast<int>(typed.size()));
    ASSERT_EQ(ResolvePath(path), 0);
    const std::wstring resolved = path.c_str();
    ASSERT_EQ(resolved.size(), 2u * Components);
    EXPECT_EQ(resolved.substr(0, 6), L"/a/b/a");
    EXPECT_EQ(resolved.substr(resolved.size() - 4), L"/a/c");
}

class CurrentDirectory : public ::testing::Test {
protected:
    void SetUp() override { saved_ = QvGetCwd(); }
    void TearDown() override { cdd(saved_); }
    Westring saved_;
};

TEST_F(CurrentDirectory, ChangeAndReadBackLongPaths) {
    ScratchDir dir;
    std::string deep = dir.path();
    for (int i = 0; i < 12; ++i) {  // well beyond getcwd's first buffer
        deep += "/" + std::string(60, char('a' + i));
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    EXPECT_EQ(cdd(W(deep)), 0);
    Westring cwd = QvGetCwd();
    char* real = realpath(deep.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_STREQ(cwd.ToUTF8().c_str(), real);
    free(real);

    Westring relative = L"x";
    EXPECT_EQ(ResolvePath(relative), 0);  // against the current directory
    EXPECT_EQ(fncompare(relative.c_str(), (cwd + L"/x").c_str()), 0);

    EXPECT_EQ(cdd(W(dir / "missing")), ENOENT);
    EXPECT_EQ(fncompare(QvGetCwd().c_str(), cwd.c_str()), 0);
}

TEST(OSError, MessagesCarryTheNumber) {
    EXPECT_STREQ(GetOSErrorMsg(ENOENT).c_str(), "No such file or directory");
    EXPECT_STREQ(GetOSErrorMessage(EACCES).ToUTF8().c_str(), "Permission denied (13)");
    EXPECT_STREQ(GetOSErrorMsg(ErrorNoMoreFiles).c_str(), "No more files");
}

TEST(DiskSpace, TotalsOfTheFileSystem) {
    ScratchDir dir;
    std::uint64_t total = 0, free = 0, block = 0;
    ASSERT_EQ(qvGetDiskSpace(W(dir.path()), total, free, block), 0);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    EXPECT_GT(block, 0u);
    EXPECT_EQ(total % block, 0u);
    EXPECT_EQ(qvGetDiskSpace(W(dir / "missing"), total, free, block), ENOENT);
}

}  // namespace
