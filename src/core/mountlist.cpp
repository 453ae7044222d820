/*
 * Reads the mount table into a store of TMountPoint entries and keeps the table's descriptor open
 * so IsStale can later tell whether the table changed. Every Load first calls Forget, which frees
 * the entries, closes the watched descriptor and clears the stale flag, so IsStale has nothing to
 * watch until a Load succeeds. Unless all is set, Load drops tmpfs, autofs and local file systems
 * without blocks. GetUnixFSInfo loads a temporary list with every entry and picks the mount that
 * holds a path.
 */
#include "core/mountlist.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/mount_table_line.h"
#include "core/nls.h"

namespace {

// Types whose data lives on another machine (or behind a user-space daemon
// that talks to one).
const wchar_t* const RemoteTypes[] = {
    L"autofs",      L"nfs",
    L"nfs4",        L"cifs",
    L"smb3",        L"smbfs",
    L"ncpfs",       L"afs",
    L"ceph",        L"9p",
    L"glusterfs",   L"lustre",
    L"coda",        L"davfs",
    L"fuse.sshfs",  L"fuse.rclone",
    L"fuse.s3fs",   L"fuse.glusterfs",
    L"fuse.davfs2", L"fuse.curlftpfs",
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

namespace qv {

// The type must match a listed name exactly, case included. Otherwise the device decides:
// "//host/share" starts with two slashes, and "server:/export" does not start with "/" but instr
// finds ":/" above position 0.
bool IsRemoteMount(const Westring& fstype, const Westring& device) {
    for (const wchar_t* type : RemoteTypes) {
        if (fncompare(fstype.c_str(), type) == 0)
            return true;
    }
    const wchar_t* d = device.c_str();
    return (d[0] == L'/' && d[1] == L'/') || (d[0] != L'/' && device.instr(Westring(L":/")) > 0);
}

}  // namespace qv

CMountPointList::CMountPointList(const char* table) : table_(table) {}

CMountPointList::~CMountPointList() { Forget(); }

void CMountPointList::Forget() {
    DestroyAll();
    if (watch_ >= 0)
        ::close(watch_);
    watch_ = -1;
    stale_ = false;
}

// Network mounts are judged without calling statvfs, which could block on a missing server, and
// autofs is the only one of them dropped. A local mount counts only if statvfs succeeds and
// reports a nonzero block total.
bool CMountPointList::HasTotals(const TMountPoint& m) const {
    if (qv::IsRemoteMount(m.fstype, m.device))
        return fncompare(m.fstype.c_str(), L"autofs") != 0;
    struct statvfs st;
    return statvfs(m.mountpoint.ToUTF8().c_str(), &st) == 0 && st.f_blocks != 0;
}

bool CMountPointList::Load(bool all) {
    Forget();
    int fd = open(table_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct statfs fs;
    // Decides how IsStale checks for change: poll for the kernel's /proc table, modification time
    // for an ordinary file.
    kernelTable_ = fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
    struct stat st;
    if (fstat(fd, &st) == 0)
        loadedTime_ = st.st_mtim;
    // The descriptor stays open for IsStale; the stream reads a duplicate.
    int readFd = dup(fd);
    // fclose later closes readFd and leaves fd open for IsStale. On failure both are closed and
    // watch_ stays -1, so IsStale answers false.
    FILE* stream = readFd >= 0 ? fdopen(readFd, "r") : nullptr;
    if (!stream) {
        if (readFd >= 0)
            ::close(readFd);
        ::close(fd);
        return false;
    }
    watch_ = fd;
    char* line = nullptr;
    std::size_t capacity = 0;
    while (getline(&line, &capacity, stream) >= 0) {
        MountTableLine fields;
        if (!ParseMountTableLine(line, fields))
            continue;
        auto* m = new TMountPoint{fields.device, fields.mountpoint, fields.fstype};
        // tmpfs is matched case-insensitively and rejected before HasTotals, so statvfs is never
        // called for it.
        bool keep = all || (qv::wcscasecmp(m->fstype.c_str(), L"tmpfs") != 0 && HasTotals(*m));
        if (keep)
            AddObject(m);
        else
            delete m;
    }
    free(line);
    fclose(stream);
    return true;
}

bool CMountPointList::IsStale() {
    if (watch_ < 0)
        return false;
    if (!stale_) {
        if (kernelTable_) {
            // The kernel reports a change once; it is remembered until the
            // next Load.
            pollfd p{watch_, POLLPRI, 0};
            // A timeout of 0 makes this a check that never blocks. POLLERR counts as a change just
            // as POLLPRI does.
            if (poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR)))
                stale_ = true;
        } else {
            struct stat st;
            if (stat(table_.c_str(), &st) == 0 && !SameTime(st.st_mtim, loadedTime_))
                stale_ = true;
        }
    }
    return stale_;
}

bool GetUnixFSInfo(Westring& fstype, Westring& mountpoint, const Westring& path, const char* table) {
    CMountPointList list(table);
    if (!list.Load(true))
        return false;
    const wchar_t* p = path.c_str();
    const TMountPoint* best = nullptr;
    int bestLength = -1;
    // Example: with "/" and "/home" mounted and path "/home/a", "/" matches at n=1 because it ends
    // in "/". "/home" then wins with n=5, since p[5] is "/". For "/homework", p[5] is "w", so "/"
    // stays the answer.
    for (const TMountPoint* m : list) {
        int n = m->mountpoint.strlen();
        if (n == 0 || fncomparen(m->mountpoint.c_str(), p, n) != 0)
            continue;
        bool boundary = m->mountpoint[n - 1] == L'/' || p[n] == 0 || p[n] == L'/';
        // ">=": a file system mounted over another at the same place is the
        // one that is seen, and it comes later in the table.
        if (boundary && n >= bestLength) {
            best = m;
            bestLength = n;
        }
    }
    if (!best)
        return false;
    fstype = best->fstype;
    mountpoint = best->mountpoint;
    return true;
}
