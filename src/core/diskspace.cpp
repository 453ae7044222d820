/*
 * Asks statvfs about the file system that holds path, retrying when a signal interrupts the call,
 * and turns its block counts into bytes.
 */
#include "core/diskspace.h"

#include <sys/statvfs.h>

#include <cerrno>

int qvGetDiskSpace(const Westring& path, std::uint64_t& total, std::uint64_t& free,
                   std::uint64_t& blocksize) {
    struct statvfs st;
    int rc;
    do
        rc = statvfs(path.ToUTF8().c_str(), &st);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return errno;
    // f_frsize is the unit of the block counts; a zero there falls back to f_bsize.
    std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    total = std::uint64_t(st.f_blocks) * unit;
    free = std::uint64_t(st.f_bavail) * unit;
    blocksize = unit;
    return 0;
}
