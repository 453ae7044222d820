// The mounted file systems, from the kernel's table.
#pragma once

#include <ctime>

#include "core/objectstore.h"
#include "core/westring.h"

namespace qv {
// Where the table is read from; tests name a file of their own (in the
// same form, or in the older one of /proc/self/mounts).
constexpr const char* MountTablePath = "/proc/self/mountinfo";
}  // namespace qv

struct TMountPoint {
    Westring device;
    Westring mountpoint;
    Westring fstype;
};

namespace qv {
// True for file systems served over the network (by type, or by a
// "host:/path" or "//host/share" device) and for automounter placeholders:
// asking them for statistics can block for as long as the server is gone.
bool IsRemoteMount(const Westring& fstype, const Westring& device);
}  // namespace qv

class CMountPointList : public TObjectStore<TMountPoint> {
public:
    explicit CMountPointList(const char* table = qv::MountTablePath);
    ~CMountPointList() override;

    // Reads the table afresh (octal escapes such as "\040" decoded).
    // Unless all is set, "tmpfs" entries are left out, and so are autofs
    // placeholders and file systems reporting 0 blocks; network file
    // systems are kept without asking for their statistics, which could
    // hang on a dead server.  False if the table cannot be read.
    bool Load(bool all);
    // The table changed since Load: the kernel flags its mount table
    // (POLLPRI); for a table in an ordinary file its modification time is
    // compared.  False when it cannot tell.
    bool IsStale();

private:
    void Forget();
    bool HasTotals(const TMountPoint& m) const;

    Estring table_;
    int watch_ = -1;  // the table, kept open for poll
    bool kernelTable_ = false;
    bool stale_ = false;
    timespec loadedTime_{};
};

// The file system that holds path (absolute): the longest mount point that
// equals path or is followed in it by "/" ("/" is a prefix of every path);
// of equal mount points the last mounted.  False when none matched.
bool GetUnixFSInfo(Westring& fstype, Westring& mountpoint, const Westring& path,
                   const char* table = qv::MountTablePath);
