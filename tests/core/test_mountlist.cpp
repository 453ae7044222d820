#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/mount_table_line.h"
#include "core/mountlist.h"
#include "core/nls.h"
#include "support/scratch_dir.h"

using qv::IsRemoteMount;

namespace {

std::string Narrow(const Westring& w) { return w.ToUTF8().c_str(); }

// A mount table in the kernel's format, with the traps: a mount point that
// is a string prefix of another without being its parent, an over-mount,
// and an escaped blank.
const char* const Table =
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "/dev/sda2 /home ext4 rw 0 0\n"
    "server:/export /homework nfs4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sdb1 /mnt/usb\\040stick vfat rw 0 0\n"
    "/dev/sdc1 /home xfs rw 0 0\n";

struct FSCase {
    const char* path;
    bool found;
    const char* fstype;
    const char* mountpoint;
};

TEST(GetUnixFSInfo, LongestMountPointOnAComponentBoundary) {
    ScratchDir dir;
    std::string table = dir.Write("mounts", Table);
    const FSCase cases[] = {
        {"/", true, "ext4", "/"},
        {"/etc/passwd", true, "ext4", "/"},
        {"/home", true, "xfs", "/home"},  // the later over-mount is the one seen
        {"/home/user/file", true, "xfs", "/home"},
        {"/homework", true, "nfs4", "/homework"},
        {"/homework/a", true, "nfs4", "/homework"},
        {"/homeworks", true, "ext4", "/"},  // "/homework" is no prefix of it
        {"/hom", true, "ext4", "/"},
        {"/tmp/x", true, "tmpfs", "/tmp"},
        {"/mnt/usb stick/photo.jpg", true, "vfat", "/mnt/usb stick"},
        {"/mnt/usb", true, "ext4", "/"},
        {"/HOME/user", true, "ext4", "/"},  // mount points compare exactly
        {"relative/path", false, "", ""},
    };
    for (const FSCase& c : cases) {
        Westring fstype, mountpoint;
        EXPECT_EQ(GetUnixFSInfo(fstype, mountpoint, Westring(c.path), table.c_str()), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(Narrow(fstype), c.fstype) << c.path;
            EXPECT_EQ(Narrow(mountpoint), c.mountpoint) << c.path;
        }
    }
    Westring fstype, mountpoint;
    EXPECT_FALSE(GetUnixFSInfo(fstype, mountpoint, L"/", (dir / "missing").c_str()));
}

TEST(ParseMountTableLine, BothFormsOfTheKernelsTable) {
    struct Case {
        const char* line;
        bool ok;
        const char* device;
        const char* mountpoint;
        const char* fstype;
    };
    const Case cases[] = {
        // mountinfo, without and with optional fields (and the root of a bind mount)
        {"22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n", true, "/dev/sda1", "/", "ext4"},
        {"36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 shared:7 - ext3 /dev/root rw,errors=continue",
         true, "/dev/root", "/mnt/parent", "ext3"},
        {"40 22 0:35 / /media/usb\\040stick rw - vfat /dev/sdb\\0401 rw", true, "/dev/sdb 1",
         "/media/usb stick", "vfat"},
        {"41 22 0:36 / /net rw - nfs4 server:/export rw", true, "server:/export", "/net", "nfs4"},
        // the older form
        {"/dev/sda1 /home ext4 rw 0 0", true, "/dev/sda1", "/home", "ext4"},
        {"tmpfs /run/a\\040b tmpfs rw 0 0", true, "tmpfs", "/run/a b", "tmpfs"},
        {"/dev/x /a\\04 ext4 rw 0 0", true, "/dev/x", "/a\\04", "ext4"},  // a cut escape stays as it is
        // neither
        {"", false, "", "", ""},
        {"# comment line", false, "", "", ""},
        {"only two", false, "", "", ""},
        {"22 1 8:1 / / rw,relatime - ext4", false, "", "", ""},  // mountinfo without its source
    };
    for (const Case& c : cases) {
        MountTableLine out;
        EXPECT_EQ(ParseMountTableLine(c.line, out), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(Narrow(out.device), c.device) << c.line;
        EXPECT_EQ(Narrow(out.mountpoint), c.mountpoint) << c.line;
        EXPECT_EQ(Narrow(out.fstype), c.fstype) << c.line;
    }
}

std::vector<std::string> MountPoints(CMountPointList& list) {
    std::vector<std::string> out;
    for (const TMountPoint* m : list)
        out.push_back(Narrow(m->mountpoint));
    return out;
}

TEST(CMountPointList, LoadFiltersWithoutTouchingRemoteMounts) {
    ScratchDir dir;
    // Mount points that do not exist cannot answer statvfs: a local one is
    // dropped for it, but a network mount must be kept without asking (on
    // a dead server the question would hang).
    std::string text =
        "/dev/root / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs " +
        dir.path() +
        " tmpfs rw 0 0\n"
        "host:/export /nonexistent/nfs nfs rw 0 0\n"
        "//server/share /nonexistent/smb cifs rw 0 0\n"
        "systemd-1 /nonexistent/auto autofs rw 0 0\n"
        "/dev/sdz9 /nonexistent/local ext4 rw 0 0\n";
    std::string table = dir.Write("mounts", text);

    CMountPointList list(table.c_str());
    ASSERT_TRUE(list.Load(false));
    EXPECT_EQ(MountPoints(list), (std::vector<std::string>{"/", "/nonexistent/nfs", "/nonexistent/smb"}));

    ASSERT_TRUE(list.Load(true));
    ASSERT_EQ(list.Count(), 7);
    EXPECT_EQ(Narrow(list[3]->device), "host:/export");
    EXPECT_EQ(Narrow(list[3]->fstype), "nfs");

    CMountPointList missing((dir / "missing").c_str());
    EXPECT_FALSE(missing.Load(true));
    EXPECT_FALSE(missing.IsStale());
}

TEST(CMountPointList, RemoteMountsByTypeOrDevice) {
    EXPECT_TRUE(IsRemoteMount(L"nfs4", L"server:/export"));
    EXPECT_TRUE(IsRemoteMount(L"fuse.sshfs", L"user@host:"));
    EXPECT_TRUE(IsRemoteMount(L"autofs", L"systemd-1"));
    EXPECT_TRUE(IsRemoteMount(L"unknownfs", L"//server/share"));
    EXPECT_TRUE(IsRemoteMount(L"unknownfs", L"host:/path"));
    EXPECT_FALSE(IsRemoteMount(L"ext4", L"/dev/sda1"));
    EXPECT_FALSE(IsRemoteMount(L"ext4", L"/dev/disk/by-label/a:/b"));
    EXPECT_FALSE(IsRemoteMount(L"tmpfs", L"tmpfs"));
}

TEST(CMountPointList, StaleWhenTheTableFileChanges) {
    ScratchDir dir;
    std::string table = dir.Write("mounts", Table);
    timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, table.c_str(), old, 0), 0);

    CMountPointList list(table.c_str());
    ASSERT_TRUE(list.Load(true));
    EXPECT_FALSE(list.IsStale());
    dir.Write("mounts", std::string(Table) + "/dev/sdd1 /data ext4 rw 0 0\n");
    EXPECT_TRUE(list.IsStale());
    EXPECT_TRUE(list.IsStale());  // stays stale until reloaded
    ASSERT_TRUE(list.Load(true));
    EXPECT_FALSE(list.IsStale());
    EXPECT_EQ(list.Count(), 7);
}

// The kernel's own table, read in a child process with a private mount
// namespace: there the test mounts a tmpfs of its own to look for, and no
// one else's mount changes the table under it.  (The table need not hold
// "/" at all: inside a chroot it holds only what is mounted below the new
// root.)
TEST(CMountPointList, TheKernelTableShowsAMountOfOurOwn) {
    ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    enum Outcome {
        Passed,
        NoNamespace,
        RootNoMount,
        NoTable,
        StaleBefore,
        NotStale,
        NotFound,
        NotListed,
        StaleAfter
    };
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            _exit(NoNamespace);
        // Without this a mount made here would show in the parent's
        // namespace too.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(RootNoMount);
        CMountPointList list;
        if (!list.Load(true))
            _exit(NoTable);
        if (list.IsStale())
            _exit(StaleBefore);  // nothing was mounted since
        if (mount("qvtest", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(NoNamespace);
        if (!list.IsStale())
            _exit(NotStale);
        Westring fstype, mountpoint;
        if (!GetUnixFSInfo(fstype, mountpoint, Westring((dir / "file").c_str())) ||
            Narrow(fstype) != "tmpfs" || Narrow(mountpoint) != dir.path())
            _exit(NotFound);
        if (!list.Load(true))
            _exit(NoTable);
        const std::vector<std::string> points = MountPoints(list);
        if (std::find(points.begin(), points.end(), dir.path()) == points.end())
            _exit(NotListed);
        _exit(list.IsStale() ? StaleAfter : Passed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    switch (WEXITSTATUS(status)) {
    case NoNamespace:
        GTEST_SKIP() << "needs a private mount namespace (CAP_SYS_ADMIN) to mount a tmpfs it can look for";
    case RootNoMount:
        GTEST_SKIP()
            << "\"/\" is no mount point here (a chroot?), so a mount the test made could not be kept "
               "from the rest of the system";
    case NoTable:
        GTEST_SKIP() << "/proc/self/mountinfo cannot be read here (is /proc mounted?)";
    case StaleBefore:
        FAIL() << "the table was reported changed though nothing was mounted";
    case NotStale:
        FAIL() << "the new mount was not reported as a change";
    case NotFound:
        FAIL() << "GetUnixFSInfo does not see the tmpfs on " << dir.path();
    case NotListed:
        FAIL() << "the reloaded list lacks " << dir.path();
    case StaleAfter:
        FAIL() << "the list is still stale after reloading";
    default:
        EXPECT_EQ(WEXITSTATUS(status), Passed);
    }
}

}  // namespace
