// Members extracted one at a time by the real archivers into the
// archive's private temporary directory, and written back when changed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/archiver_defaults.h"
#include "archive/archive.h"
#include "archive/archiver_fixture.h"
#include "archive/private_dir.h"
#include "tui/config.h"

namespace {

// Tests how an Archive extracts single members into a private temporary directory and writes a
// changed copy back. The fixture loads the archiver settings into config.Archiver, runs shell
// commands inside a scratch directory, opens an archive there at a level through FindFirst, and
// counts the recorded commands that update an archive. Touch rewrites an extracted copy with a
// later modification time, which is what makes the Archive treat it as changed.
class ArchiveMembers : public ArchiverHooksTest {
protected:
    void SetUp() override {
        ArchiverHooksTest::SetUp();
        InitializeArchivers(config.Archiver);
        // Every test works inside the scratch directory, so a failure to make it stops each one
        // here.
        ASSERT_TRUE(scratch_.ok());
    }
    // Runs the command from the scratch directory with all its output discarded; true on exit
    // status 0.
    bool sh(const std::string& command) const {
        return std::system(("cd '" + scratch_.path() + "' && (" + command + ") >/dev/null 2>&1").c_str()) ==
               0;
    }
    std::unique_ptr<Archive> Open(const std::string& name, const Westring& level = L"") {
        auto archive = std::make_unique<Archive>(
            name_of(scratch_ / name), nullptr,
            [this](const Westring& m, const Westring&) { messages_.push_back("read: " + utf8(m)); });
        entry* e = nullptr;
        EXPECT_EQ(archive->FindFirst(level, &e), 0);
        return archive;
    }
    // Commands that wrote into the archive.
    int Updates() const {
        int n = 0;
        for (const std::string& command : commands_)
            n += command.find("zip -r") != std::string::npos || command.find("gzip -c") != std::string::npos;
        return n;
    }
    static void Touch(const Westring& path, const std::string& bytes) {
        write_file(utf8(path), bytes);
        // A later time than the extraction's, whatever the clock's grain.
        const timespec times[2] = {{0, UTIME_OMIT}, {4102444800, 0}};
        utimensat(AT_FDCWD, utf8(path).c_str(), times, 0);
    }
    ScratchDir scratch_{"qv-archive-members"};
};

TEST_F(ArchiveMembers, ViewingBAfterAWritesABackOnlyWhenChanged) {
    ASSERT_TRUE(
        sh("mkdir -p in/sub && printf alpha > in/a.txt && printf beta > 'in/sub/b [1].txt' && cd in && zip "
           "-qr ../t.zip a.txt sub"));
    auto archive = Open("t.zip");
    const Westring a = archive->TmpExtractFile(L"a.txt");
    ASSERT_FALSE(a.empty()) << testing::PrintToString(messages_);
    EXPECT_EQ(read_file(utf8(a)), "alpha");
    // The private directory is the copy's path up to its last '/'.
    const Westring dir = a.left(a.rchr(L'/'));
    struct stat st;
    ASSERT_EQ(stat(utf8(dir).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Extracting the same member again gives the same path.
    EXPECT_EQ(utf8(archive->TmpExtractFile(L"a.txt")), utf8(a));

    entry* e = nullptr;
    ASSERT_EQ(archive->FindFirst(L"sub", &e), 0);
    const Westring b = archive->TmpExtractFile(L"b [1].txt");
    EXPECT_EQ(read_file(utf8(b)), "beta");
    EXPECT_EQ(Updates(), 0);
    // Extracting from another level removes the first private directory.
    EXPECT_NE(stat(utf8(dir).c_str(), &st), 0) << "the first directory is removed";

    // After this edit, the next extraction writes b back, giving the one update counted below.
    Touch(b, "beta, edited");
    ASSERT_EQ(archive->FindFirst(L"", &e), 0);
    EXPECT_FALSE(archive->TmpExtractFile(L"a.txt").empty());
    EXPECT_EQ(Updates(), 1);
    // The brackets are escaped because unzip reads member names as wildcard patterns.
    EXPECT_EQ(shell_output("unzip -p '" + scratch_ / "t.zip" + "' 'sub/b \\[1\\].txt'"), "beta, edited");
    EXPECT_TRUE(messages_.empty()) << testing::PrintToString(messages_);
}

// A failed write-back keeps the edited copy and says where it is, even
// when the archive is closed.
TEST_F(ArchiveMembers, AFailedWriteBackKeepsTheEditedCopy) {
    scratch_.Write("a.txt", "alpha");
    ASSERT_TRUE(sh("zip -q t.zip a.txt"));
    auto archive = Open("t.zip");
    const Westring a = archive->TmpExtractFile(L"a.txt");
    ASSERT_FALSE(a.empty());
    Touch(a, "precious edit");
    // Overwriting the archive makes the write-back on close fail.
    scratch_.Write("t.zip", "no longer a zip file");
    // Destroying the Archive runs the write-back, and with it the two messages.
    archive.reset();
    ASSERT_EQ(messages_.size(), 2u) << testing::PrintToString(messages_);
    EXPECT_TRUE(messages_[0].starts_with("An error occurred updating|a.txt to " + scratch_ / "t.zip" + " ("));
    EXPECT_EQ(messages_[1], "The changed file is kept at|" + utf8(a));
    EXPECT_EQ(read_file(utf8(a)), "precious edit");
    RemovePrivateDirectory(a.left(a.rchr(L'/')));
}

TEST_F(ArchiveMembers, GzipWriteBackReplacesTheArchiveWhole) {
    scratch_.Write("notes.txt", "first");
    ASSERT_TRUE(sh("gzip notes.txt"));
    auto archive = Open("notes.txt.gz");
    const Westring copy = archive->TmpExtractFile(L"notes.txt");
    ASSERT_EQ(read_file(utf8(copy)), "first");
    Touch(copy, "second");
    // Closing writes the edited copy back, replacing the whole .gz.
    archive.reset();
    EXPECT_EQ(shell_output("gzip -dc '" + scratch_ / "notes.txt.gz" + "'"), "second");
    EXPECT_TRUE(messages_.empty()) << testing::PrintToString(messages_);
}

// Members named "../evil" and "/abs" are listed but never extracted: the
// scratch directory (which holds the archive) gains nothing.
TEST_F(ArchiveMembers, HostileNamesExtractNothingOutside) {
    ASSERT_TRUE(
        sh("python3 -c \"import zipfile; z = zipfile.ZipFile('h.zip', 'w'); "
           "z.writestr('../evil', 'x'); z.writestr('/abs', 'y'); z.writestr('ok', 'z'); z.close()\""));
    auto archive = Open("h.zip");
    const std::string before = shell_output("ls -A '" + scratch_.path() + "'");
    std::vector<std::string> refused;
    entry* e = nullptr;
    ASSERT_EQ(archive->FindFirst(L"", &e), 0);
    for (const wchar_t* name : {L"abs", L"ok"}) {
        messages_.clear();
        const Westring path = archive->TmpExtractFile(name);
        if (path.empty())
            refused.push_back(utf8(name));
    }
    ASSERT_EQ(archive->FindFirst(Westring(L"\x2025"), &e), 0);
    if (archive->TmpExtractFile(L"evil").empty())
        refused.push_back("../evil");
    archive.reset();
    EXPECT_EQ(refused, (std::vector<std::string>{"abs", "../evil"}));
    EXPECT_EQ(shell_output("ls -A '" + scratch_.path() + "'"), before);
    // A "../evil" escaping the scratch directory would land in its parent, so both the parent and
    // the root are checked.
    const std::string parent = scratch_.path().substr(0, scratch_.path().rfind('/'));
    EXPECT_NE(access((parent + "/evil").c_str(), F_OK), 0);
    EXPECT_NE(access("/abs", F_OK), 0);
}

}  // namespace
