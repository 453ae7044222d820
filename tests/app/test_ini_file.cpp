/*
 * Checks how settings files are saved. ini_temp_name derives a temporary name beside the file,
 * replace_file writes the new text through that temporary and puts it in place, and openini opens
 * the temporary exclusively. Each test runs in a scratch directory that TearDown removes. The
 * failure cases fork a child that runs replace_file under a file-size limit or without write
 * permission. The parent checks the child's exit code, then checks that the old text survived and
 * that no temporary is left.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <string>

#include "app/ini_file.h"
#include "support/scratch_dir.h"

namespace {

// lstat is used, so a symbolic link counts even when its target does not exist.
bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        dir_ = scratch_.path();
    }
    // ASSERT here reports a scratch directory that could not be removed as a test failure.
    void TearDown() override { ASSERT_TRUE(scratch_.Remove()); }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    ScratchDir scratch_{"qv-ini-writer"};
    std::string dir_;
};

TEST(IniTempNameTest, ReplacesTheExtension) {
    // The last extension of the final path component becomes !!!. A dot in a directory such as
    // /x.y does not count, and a name without an extension gets .!!! appended.
    EXPECT_EQ(utf8(ini_temp_name(L"/home/u/.qvl/qv.ini")), "/home/u/.qvl/qv.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/home/u/my.cfg")), "/home/u/my.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/etc/settings")), "/etc/settings.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/x.y/z")), "/x.y/z.!!!");
    EXPECT_EQ(utf8(ini_temp_name(L"/a/b.!!!")), "/a/b.!!!.!!!");  // never the file itself
}

using ReplaceFileTest = TempDir;

TEST_F(ReplaceFileTest, ReplacesContentKeepsModeAndRemovesStaleTemp) {
    const std::string ini = path("qv.ini");
    write_file(ini, "old");
    chmod(ini.c_str(), 0640);
    // A leftover temporary must not block the save and must be gone afterwards.
    write_file(path("qv.!!!"), "stale from a crash");
    Westring failed;
    ASSERT_EQ(replace_file(Westring(ini.c_str()), "new\r\n", &failed), 0) << failed;
    EXPECT_EQ(read_file(ini), "new\r\n");
    EXPECT_FALSE(exists(path("qv.!!!")));
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // Masking with 07777 keeps only the permission bits, so the check shows that 0640 survives the
    // replacement.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceFileTest, CreatesAMissingFilePrivately) {
    const std::string ini = path("new.ini");
    ASSERT_EQ(replace_file(Westring(ini.c_str()), "x", nullptr), 0);
    EXPECT_EQ(read_file(ini), "x");
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // With no existing file to copy a mode from, the new file is expected to have mode 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ReplaceFileTest, KeepsASymbolicLinkAndReplacesItsTarget) {
    ASSERT_EQ(mkdir(path("real").c_str(), 0700), 0);
    const std::string target = path("real/qv.ini");
    write_file(target, "old");
    ASSERT_EQ(symlink(target.c_str(), path("qv.ini").c_str()), 0);
    ASSERT_EQ(replace_file(Westring(path("qv.ini").c_str()), "new", nullptr), 0);
    struct stat st {};
    ASSERT_EQ(lstat(path("qv.ini").c_str(), &st), 0);
    // lstat shows that the link itself is still in place, while the new text went to its target in
    // real/.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(target), "new");
}

TEST_F(ReplaceFileTest, FailedWriteLeavesOldFileIntact) {
    // A file-size limit makes the write fail half-way, as a full disk would.
    const std::string ini = path("qv.ini");
    const std::string old_text = "Hidden=on\r\n";
    write_file(ini, old_text);
    const std::string big(64 * 1024, 'x');
    // The fork keeps the size limit and the ignored SIGXFSZ in the child only. Ignoring the signal
    // turns the oversized write into an EFBIG error instead of ending the process.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        // A 4096-byte limit against a 64 KiB text makes the write stop partway.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        Westring failed;
        const int err = replace_file(Westring(ini.c_str()), big.c_str(), &failed);
        // failed must name the temporary, which shows the error came before the real file was
        // touched.
        const bool named_temp = utf8(failed) == path("qv.!!!");
        _exit(err == EFBIG && named_temp ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with EFBIG on the temporary file";
    EXPECT_EQ(read_file(ini), old_text);
    EXPECT_FALSE(exists(path("qv.!!!")));
}

TEST_F(ReplaceFileTest, ReadOnlyDirectoryLeavesOldFileIntact) {
    const std::string ini = path("qv.ini");
    const std::string old_text = "Clock=on\r\n";
    write_file(ini, old_text);
    chmod(ini.c_str(), 0644);
    // 0555 leaves the directory unwritable, so no temporary can be created in it.
    chmod(dir_.c_str(), 0555);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Root may write anywhere: drop to an ordinary user first.
        if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
            _exit(2);
        Westring failed;
        const int err = replace_file(Westring(ini.c_str()), "new", &failed);
        _exit(err == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with EACCES";
    EXPECT_EQ(read_file(ini), old_text);
    EXPECT_FALSE(exists(path("qv.!!!")));
}

TEST_F(ReplaceFileTest, OpeniniForWritingIsExclusive) {
    const std::string ini = path("qv.ini");
    const int fd = openini(Westring(ini.c_str()), O_WRONLY);
    ASSERT_GE(fd, 0);
    close(fd);
    // Opening for writing creates the temporary beside qv.ini, not qv.ini itself.
    EXPECT_TRUE(exists(path("qv.!!!")));
    // A link planted under the temporary name is removed, never followed.
    unlink(path("qv.!!!").c_str());
    ASSERT_EQ(symlink(path("victim").c_str(), path("qv.!!!").c_str()), 0);
    const int fd2 = openini(Westring(ini.c_str()), O_WRONLY);
    ASSERT_GE(fd2, 0);
    close(fd2);
    // Had openini followed the link, victim would have been created.
    EXPECT_FALSE(exists(path("victim")));
}

}  // namespace
