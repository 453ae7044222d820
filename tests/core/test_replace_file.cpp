/*
 * Checks ReplaceFile and the ReplacementFile it is built on: new contents go to a temporary file
 * in the target's directory, and only a successful Commit puts them in place. Every failure should
 * leave the old file unchanged and no extra entry behind. Each test works in its own scratch
 * directory, resolved to its real path, and most end by comparing the directory listing with the
 * exact names expected. Cases cover carrying over mode and owner, the umask option for new
 * targets, refusing non-regular files, symbolic links, permission errors, size limits, a full file
 * system and two concurrent writers. Tests that need another user, a resource limit or a private
 * mount run the call in a child process.
 */
#include "core/replace_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/oserror.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

using qv::NewTargetMode;
using qv::ReadOnlyTarget;
using qv::ReplaceFile;
using qv::ReplacementFile;

namespace {

// Converts a UTF-8 path into the Westring that ReplaceFile and ReplacementFile::Open take.
Westring W(const std::string& path) {
    Westring w;
    w.FromUTF8(path.c_str());
    return w;
}

// Comparing these strings instead of raw ints makes a failed expectation print both codes
// readably. ErrorNotRegularFile gets its own name; any other code gets its number and strerror
// text, e.g. 2 becomes "2 (No such file or directory)".
std::string errno_name(int err) {
    if (err == ErrorNotRegularFile)
        return "ErrorNotRegularFile";
    return std::to_string(err) + " (" + std::strerror(err) + ")";
}

// Everything in dir, links and nodes included, by name.
std::set<std::string> entries_of(const std::string& dir) {
    // A set makes the comparison ignore listing order. directory_iterator skips "." and "..", so
    // an empty directory gives an empty set.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// lstat describes a link itself, not what it points to. If lstat fails, the zero-initialised
// struct comes back, so a missing path reads as mode 0 and inode 0.
struct stat lstat_of(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the program does at start-up: a size limit is an error.
        signal(SIGXFSZ, SIG_IGN);
        // The scratch directory must exist; an ASSERT failing in SetUp ends the test before its
        // body runs.
        ASSERT_TRUE(scratch_.ok());
        // The real path: links in the scratch folder's name would hide
        // where the temporary file goes.
        dir_ = std::filesystem::canonical(scratch_.path()).string();
    }
    // Every name used by the tests is joined under the canonical directory, so the paths compared
    // with target() match exactly.
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Each test gets a fresh fixture, and so its own scratch directory; dir_ is only filled in by
    // SetUp.
    ScratchDir scratch_{"qv-replace"};
    std::string dir_;
};

TEST_F(ReplaceFileTest, NewContentsKeepTheOldModeAndOwner) {
    struct Case {
        const char* name;
        bool old_exists;
        mode_t old_mode;
        bool give_to_nobody;  // root only
        mode_t expected_mode;
    };
    // A missing target is created 0600. Existing targets keep their mode. The 02750 case checks
    // that the set-group-id bit survives on a file owned by another user.
    const Case cases[] = {
        {"missing file is created private", false, 0, false, 0600},
        {"group-readable", true, 0640, false, 0640},
        {"executable", true, 0755, false, 0755},
        {"set-group-id survives the owner", true, 02750, true, 02750},
        {"someone else's file stays theirs", true, 0644, true, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows that hand the file to nobody need chown, so they are skipped when not running
        // as root.
        if (c.give_to_nobody && geteuid() != 0)
            continue;  // only root may give a file away
        const std::string file = path("settings.ini");
        // Clears whatever the previous case left; on the first pass the unlink fails harmlessly.
        unlink(file.c_str());
        if (c.old_exists) {
            // The old contents are longer than the new ones, so a partial overwrite in place would
            // show up as leftover bytes after "new\r\n".
            write_file(file, "old contents, longer than the new\n");
            if (c.give_to_nobody) {
                ASSERT_EQ(chown(file.c_str(), NobodyUid, NobodyGid), 0);
            }
            // chmod comes after chown because chown can clear the set-group-id bit.
            ASSERT_EQ(chmod(file.c_str(), c.old_mode), 0);
        }
        ASSERT_EQ(ReplaceFile(W(file), "new\r\n"), 0);
        EXPECT_EQ(read_file(file), "new\r\n");
        const struct stat st = lstat_of(file);
        // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
        EXPECT_EQ(st.st_mode & 07777, c.expected_mode);
        if (c.give_to_nobody) {
            EXPECT_EQ(st.st_uid, NobodyUid);
            EXPECT_EQ(st.st_gid, NobodyGid);
        }
        // Only the target is left, so no temporary file survived a successful replacement.
        EXPECT_EQ(entries_of(dir_), std::set<std::string>{"settings.ini"});
    }
}

// A new target may be asked to follow the umask (an archive the user
// makes); its contents are never less private than the final mode while
// they are written, and an existing target keeps its own mode either way.
TEST_F(ReplaceFileTest, ANewTargetFollowsTheUmaskOnlyWhenAsked) {
    struct Case {
        const char* name;
        NewTargetMode new_mode;
        mode_t umask_value;
        // An int rather than mode_t, so that -1 can mean that no old file is made.
        int old_mode;  // -1: no old file
        mode_t expected_mode;
    };
    // A new file under Umask gets 0666 minus the umask bits, e.g. 0666 & ~027 = 0640. An existing
    // file keeps its own mode even under umask 077.
    const Case cases[] = {
        {"private by default", NewTargetMode::Private, 022, -1, 0600},
        {"umask 022", NewTargetMode::Umask, 022, -1, 0644},
        {"umask 027", NewTargetMode::Umask, 027, -1, 0640},
        {"umask 077", NewTargetMode::Umask, 077, -1, 0600},
        {"an old private file stays private", NewTargetMode::Umask, 022, 0600, 0600},
        {"an old shared file stays shared", NewTargetMode::Umask, 077, 0664, 0664},
    };
    // Starts the test from a known umask; the saved value is put back at the end.
    const mode_t saved = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("made.gz");
        unlink(file.c_str());
        if (c.old_mode >= 0) {
            write_file(file, "old");
            ASSERT_EQ(chmod(file.c_str(), mode_t(c.old_mode)), 0);
        }
        umask(c.umask_value);
        ReplacementFile replacement;
        ASSERT_EQ(replacement.Open(W(file), ReadOnlyTarget::Refuse, c.new_mode), 0);
        // No bit of the temporary's mode may lie outside the final mode. For an expected 0640, a
        // temporary at 0600 gives 0600 & ~0640 = 0 and passes, while one at 0644 would leave 0004
        // and fail.
        EXPECT_EQ(lstat_of(replacement.temporary()).st_mode & 07777 & ~c.expected_mode, 0u)
            << "the contents are written no less privately than they end";
        ASSERT_EQ(replacement.Write("new"), 0);
        // The target only takes the new mode and contents once Commit succeeds.
        ASSERT_EQ(replacement.Commit(), 0);
        EXPECT_EQ(lstat_of(file).st_mode & 07777, c.expected_mode);
        EXPECT_EQ(read_file(file), "new");
    }
    umask(saved);
}

TEST_F(ReplaceFileTest, OnlyRegularFilesAreReplaced) {
    struct Case {
        const char* name;
        // Each maker builds one kind of node at the given path and reports 0 or the errno of the
        // call that failed.
        std::function<int(const std::string&)> make;  // 0, or errno
    };
    // bind creates the socket node at the path, and the node stays after the descriptor is closed.
    // strncpy copies at most sizeof sun_path - 1 bytes, so the zeroed last byte keeps the path
    // terminated.
    const auto make_socket = [](const std::string& p) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
        const int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        close(fd);
        return rc == 0 ? 0 : errno;
    };
    const auto make_fifo = [](const std::string& p) { return mkfifo(p.c_str(), 0666) == 0 ? 0 : errno; };
    const auto make_null_device = [](const std::string& p) {
        return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? 0 : errno;
    };
    const auto make_directory = [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0 ? 0 : errno; };
    // Makes the node at p + ".real" and a link p pointing to it. Nesting adds one link per level:
    // linked(linked(make_directory)) on "n7" makes the directory "n7.real.real", the link
    // "n7.real" to it, then "n7" to "n7.real".
    const auto linked = [](std::function<int(const std::string&)> make) {
        return [make](const std::string& p) {
            if (int err = make(p + ".real"))
                return err;
            return symlink((p + ".real").c_str(), p.c_str()) == 0 ? 0 : errno;
        };
    };
    const Case cases[] = {
        {"FIFO", make_fifo},
        {"character device", make_null_device},
        {"socket", make_socket},
        {"directory", make_directory},
        {"link to a FIFO", linked(make_fifo)},
        {"link to a device", linked(make_null_device)},
        {"link to a link to a directory", linked(linked(make_directory))},
    };
    // Counts the cases so the nodes are named n1, n2 and so on.
    int case_number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Short names: a socket's path has little room.
        const std::string node = path("n" + std::to_string(++case_number));
        const int made = c.make(node);
        // mknod of a device needs privilege; only that case is skipped and the loop goes on with
        // the others.
        if (made == EPERM) {
            std::printf("[ SKIPPED  ] %s: mknod is not permitted here\n", c.name);
            continue;
        }
        ASSERT_EQ(made, 0) << std::strerror(made);
        const std::set<std::string> before = entries_of(dir_);
        // The inode and mode are recorded before the call; matching them afterwards shows the node
        // was neither replaced nor changed.
        const struct stat old_status = lstat_of(node);
        EXPECT_EQ(errno_name(ReplaceFile(W(node), "data")), errno_name(ErrorNotRegularFile));
        const struct stat status = lstat_of(node);
        EXPECT_EQ(status.st_ino, old_status.st_ino);
        EXPECT_EQ(status.st_mode, old_status.st_mode);
        // An unchanged listing shows no temporary file was left by the refused call.
        EXPECT_EQ(entries_of(dir_), before);
    }
}

TEST_F(ReplaceFileTest, LinksStayLinksAndTheirTargetIsWritten) {
    ASSERT_EQ(mkdir(path("real").c_str(), 0700), 0);
    struct Case {
        const char* name;
        // Each link is made in list order; a relative target is read from the link's own
        // directory.
        std::vector<std::pair<const char*, const char*>> links;  // name -> target, made in order
        bool target_exists;
        const char* written;  // the file that gets the bytes
    };
    // In the third case, qv.ini points to real/middle, and real/middle points to "qv.ini" relative
    // to real/, that is real/qv.ini. That file is missing, so the chain ends there, and that is
    // where the bytes must land.
    const Case cases[] = {
        {"link to an existing file", {{"qv.ini", "real/qv.ini"}}, true, "real/qv.ini"},
        {"dangling link", {{"qv.ini", "real/qv.ini"}}, false, "real/qv.ini"},
        {"chain of relative links, the last dangling",
         {{"real/middle", "qv.ini"}, {"qv.ini", "real/middle"}},
         false,
         "real/qv.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove does not follow links and simply returns false when the name is missing, so every
        // case starts clean.
        std::filesystem::remove(path("qv.ini"));
        std::filesystem::remove(path("real/middle"));
        std::filesystem::remove(path("real/qv.ini"));
        if (c.target_exists)
            write_file(path(c.written), "old");
        for (const auto& [name, target] : c.links)
            ASSERT_EQ(symlink(target, path(name).c_str()), 0);

        ASSERT_EQ(errno_name(ReplaceFile(W(path("qv.ini")), "new")), errno_name(0));
        // The name that was asked for is still a link afterwards; only the file at the end of the
        // chain was written.
        EXPECT_TRUE(S_ISLNK(lstat_of(path("qv.ini")).st_mode));
        EXPECT_EQ(read_file(path(c.written)), "new");
        EXPECT_TRUE(S_ISREG(lstat_of(path(c.written)).st_mode));
        EXPECT_EQ(entries_of(dir_), (std::set<std::string>{"qv.ini", "real"}));
    }
}

TEST_F(ReplaceFileTest, ALinkPlantedInASharedDirectoryIsNotFollowed) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can plant a link owned by another user";
    // A directory like /tmp: everyone may write, the sticky bit protects
    // each one's entries.
    ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
    write_file(path("victim"), "precious");
    ASSERT_EQ(symlink("victim", path("exit.sh").c_str()), 0);
    // The link now belongs to nobody while the caller is root, and EACCES is expected with the
    // victim's bytes untouched.
    ASSERT_EQ(lchown(path("exit.sh").c_str(), NobodyUid, NobodyGid), 0);
    EXPECT_EQ(errno_name(ReplaceFile(W(path("exit.sh")), "cd /\n")), errno_name(EACCES));
    EXPECT_EQ(read_file(path("victim")), "precious");
    // The user's own link is followed.
    ASSERT_EQ(lchown(path("exit.sh").c_str(), 0, 0), 0);
    EXPECT_EQ(ReplaceFile(W(path("exit.sh")), "mine"), 0);
    EXPECT_EQ(read_file(path("victim")), "mine");
    EXPECT_EQ(entries_of(dir_), (std::set<std::string>{"exit.sh", "victim"}));
}

TEST_F(ReplaceFileTest, ALinkLoopIsAnError) {
    ASSERT_EQ(symlink("b", path("a").c_str()), 0);
    ASSERT_EQ(symlink("a", path("b").c_str()), 0);
    // Two links pointing at each other must give ELOOP, and both links are left in place.
    EXPECT_EQ(errno_name(ReplaceFile(W(path("a")), "x")), errno_name(ELOOP));
    EXPECT_EQ(entries_of(dir_), (std::set<std::string>{"a", "b"}));
}

TEST_F(ReplaceFileTest, FilesThatLookTemporaryAreNeverTouched) {
    // Left by a crash, or by another program that is still writing them.
    const std::string others[] = {"qv.!!!", "qv.ini.tmp", "qv.ini.AAAAAA", "qv.ini~"};
    for (const std::string& name : others)
        write_file(path(name), "someone else's " + name);
    ASSERT_EQ(ReplaceFile(W(path("qv.ini")), "mine"), 0);
    for (const std::string& name : others)
        EXPECT_EQ(read_file(path(name)), "someone else's " + name);
    // The four planted files plus the target, so the temporary name chosen never reused or removed
    // any of them.
    EXPECT_EQ(entries_of(dir_).size(), std::size(others) + 1);
}

TEST_F(ReplaceFileTest, ALongNameLeavesRoomForTheTemporaryName) {
    // A name of NAME_MAX bytes is the longest one a directory entry takes. Success shows the
    // temporary's name is not simply the target name with something appended.
    const std::string name(NAME_MAX, 'n');
    ASSERT_EQ(errno_name(ReplaceFile(W(path(name)), "x")), errno_name(0));
    EXPECT_EQ(read_file(path(name)), "x");
    EXPECT_EQ(entries_of(dir_), std::set<std::string>{name});
}

TEST_F(ReplaceFileTest, AnAbandonedReplacementLeavesNothingBehind) {
    write_file(path("qv.ini"), "old");
    {
        ReplacementFile file;
        ASSERT_EQ(file.Open(W(path("qv.ini"))), 0);
        ASSERT_EQ(file.Write("half of the new"), 0);
        EXPECT_EQ(file.target(), path("qv.ini"));
        // While the replacement is open there are two entries: the target and the temporary.
        EXPECT_EQ(entries_of(dir_).size(), 2u);
    }
    // The destructor runs at the end of the block without Commit; the old contents remain and the
    // temporary is gone.
    EXPECT_EQ(read_file(path("qv.ini")), "old");
    EXPECT_EQ(entries_of(dir_), std::set<std::string>{"qv.ini"});
}

// A write that fails half-way must leave the old file and no temporary.
TEST_F(ReplaceFileTest, FileSizeLimitIsAnErrorNotAKill) {
    const std::string file = path("qv.ini");
    write_file(file, "Hidden=on\r\n");
    // The lambda runs in a child process and returns an empty string on success or a message
    // otherwise. The limit set there does not reach the test process.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        // A 4096-byte limit means the 64 KiB replacement cannot be written, and the call should
        // report EFBIG.
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "setrlimit failed";
        const int err = ReplaceFile(W(file), std::string(64 * 1024, 'x'));
        return err == EFBIG ? "" : "expected EFBIG, got " + errno_name(err);
    });
    EXPECT_CHILD_OK(outcome);
    EXPECT_EQ(read_file(file), "Hidden=on\r\n");
    EXPECT_EQ(entries_of(dir_), std::set<std::string>{"qv.ini"});
}

TEST_F(ReplaceFileTest, AFullFileSystemLeavesTheOldFile) {
    const std::string mount_point = path("small");
    ASSERT_EQ(mkdir(mount_point.c_str(), 0700), 0);
    const std::string file = mount_point + "/qv.ini";
    // The file system exists only in the child's own mount namespace, so
    // nothing stays mounted whatever happens to the test.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("skip: no private mount namespace (") + std::strerror(errno) + ")";
        // Marking every mount private first keeps the new tmpfs from propagating to the parent's
        // namespace. The tmpfs holds 64 KiB, so a 1 MiB replacement must fail.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: cannot mount a small tmpfs (") + std::strerror(errno) + ")";
        write_file(file, "Clock=on\r\n");
        const int err = ReplaceFile(W(file), std::string(1024 * 1024, 'x'));
        if (err != ENOSPC)
            return "expected ENOSPC, got " + errno_name(err);
        if (read_file(file) != "Clock=on\r\n")
            return "the old file changed";
        if (entries_of(mount_point) != std::set<std::string>{"qv.ini"})
            return "a temporary file was left on the full file system";
        // Once there is room again the same call succeeds.
        if (int again = ReplaceFile(W(file), "Clock=off\r\n"))
            return "a small replacement failed: " + errno_name(again);
        return read_file(file) == "Clock=off\r\n" ? "" : "the small replacement was not written";
    });
    EXPECT_CHILD_OK(outcome);
}

TEST_F(ReplaceFileTest, AnUnprivilegedUserCannotReplaceWhatIsNotTheirs) {
    struct Case {
        const char* name;
        mode_t dir_mode;
        mode_t file_mode;
        ReadOnlyTarget read_only;
        int expected;
    };
    // With mode 0555 on the directory, no new entry can be made in it. A 0444 file is refused
    // unless ReadOnlyTarget::Replace is passed.
    const Case cases[] = {
        {"read-only directory", 0555, 0644, ReadOnlyTarget::Refuse, EACCES},
        {"read-only file is refused", 0755, 0444, ReadOnlyTarget::Refuse, EACCES},
        {"read-only file when the user agreed", 0755, 0444, ReadOnlyTarget::Replace, 0},
        {"writable file in a writable directory", 0755, 0644, ReadOnlyTarget::Refuse, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = path("home");
        std::filesystem::remove_all(dir);
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        const std::string file = dir + "/qv.ini";
        write_file(file, "old");
        // The user owns both; only the modes stand in the way.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir.c_str(), NobodyUid, NobodyGid), 0);
            ASSERT_EQ(chown(file.c_str(), NobodyUid, NobodyGid), 0);
            // The scratch folder itself is root's own and private.
            ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
        }
        ASSERT_EQ(chmod(file.c_str(), c.file_mode), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.dir_mode), 0);
        const ChildOutcome outcome = run_in_child([&]() -> std::string {
            // A non-empty reason means the child could not switch user and returns that reason
            // instead of running the call.
            if (std::string reason = become_nobody(); !reason.empty())
                return reason;
            const int err = ReplaceFile(W(file), "new", c.read_only);
            return err == c.expected ? "" : "expected " + errno_name(c.expected) + ", got " + errno_name(err);
        });
        EXPECT_CHILD_OK(outcome);
        // The target holds the new bytes only in the cases expected to succeed.
        EXPECT_EQ(read_file(file), c.expected == 0 ? "new" : "old");
        EXPECT_EQ(entries_of(dir), std::set<std::string>{"qv.ini"});
        // Makes the directory writable again so remove_all in the next case, and the final
        // cleanup, can delete its entries.
        chmod(dir.c_str(), 0700);
    }
}

// Two programs saving at once: each save succeeds or fails cleanly, and a
// reader always finds one complete version.
TEST_F(ReplaceFileTest, ConcurrentWritersNeverMixTheirVersions) {
    const std::string file = path("qv.ini");
    // The versions differ in both length and byte, so a mix of the two or a truncated copy never
    // equals either one.
    const std::string versions[] = {std::string(100000, 'A'), std::string(70000, 'B')};
    write_file(file, versions[0]);
    constexpr int Saves = 200;
    std::vector<pid_t> writers;
    for (const std::string& version : versions) {
        // Each child runs 200 saves of its own version, and its exit code tells whether any save
        // failed.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < Saves; ++i)
                failures += ReplaceFile(W(file), version) != 0;
            // _exit leaves the child without running the test framework's exit handling.
            _exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    // Read while they write, until both are done, and once more after.
    int torn = 0;
    int running = static_cast<int>(writers.size());
    std::vector<int> statuses;
    // Reads continuously while polling both writers without blocking, so reads overlap the
    // renames.
    while (running > 0) {
        const std::string seen = read_file(file);
        // Any read that is neither complete version counts as torn.
        torn += seen != versions[0] && seen != versions[1];
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            statuses.push_back(status);
            --running;
        }
    }
    const std::string last = read_file(file);
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    EXPECT_EQ(torn, 0);
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed a save";
    // Neither writer left a temporary behind.
    EXPECT_EQ(entries_of(dir_), std::set<std::string>{"qv.ini"});
}

}  // namespace
