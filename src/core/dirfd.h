// Directories held open by descriptor.  Work inside a tree goes through
// the descriptor of each directory, never through its path again, so a
// directory that someone swaps for a symbolic link during the walk cannot
// lead the work out of the tree: children are opened without following
// links, and links are removed, never entered.
#pragma once

#include <sys/stat.h>

#include <string>

#include "core/westring.h"

class DirFd {
public:
    DirFd() = default;
    DirFd(const DirFd&) = delete;
    DirFd& operator=(const DirFd&) = delete;
    DirFd(DirFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DirFd& operator=(DirFd&& other) noexcept;
    ~DirFd() { Close(); }

    // Opens path as a directory; links on the way are followed, a link as
    // the last component only when follow_last.  0 or the system error
    // (ELOOP or ENOTDIR for a link that is not followed).
    int Open(const Westring& path, bool follow_last = true);
    // Opens the directory name inside parent, never through a link.
    int OpenChild(const DirFd& parent, const std::string& name);
    void Close();

    int fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The names of an open directory, "." and ".." left out.
class DirNames {
public:
    explicit DirNames(const DirFd& dir);
    DirNames(const DirNames&) = delete;
    DirNames& operator=(const DirNames&) = delete;
    ~DirNames();

    // 0 or the system error of opening the listing.
    int Error() const { return error_; }
    // The next name: 0, ErrorNoMoreFiles, or the system error.
    int Next(std::string& name);

private:
    struct Stream;
    Stream* stream_ = nullptr;
    int error_ = 0;
};

// The entry's own status (a link is not followed).  0 or the system error.
int StatAt(const DirFd& dir, const std::string& name, struct stat& st);
// Unlinks a non-directory as DosDelete does: a name this user may not
// write is refused with that access error and left alone; a link goes
// whatever its target allows.
int DeleteAt(const DirFd& dir, const std::string& name);
// Unlinks a non-directory without asking whether it is writable.
int UnlinkAt(const DirFd& dir, const std::string& name);
// Removes an empty directory.
int RemoveDirAt(const DirFd& dir, const std::string& name);
// This user may write the named entry ("." for the directory itself).
bool WritableAt(const DirFd& dir, const std::string& name);
