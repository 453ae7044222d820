/*
 * Opens directories by descriptor, with O_CLOEXEC and, for children, O_NOFOLLOW, so each step of a
 * walk goes through a directory already held open. DirNames lists a duplicate of such a descriptor
 * and skips "." and "..". The *At helpers stat, unlink or remove names relative to a DirFd, and
 * each returns 0 or the errno of the failing call.
 */
#include "core/dirfd.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/oserror.h"

namespace {

constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

DirFd& DirFd::operator=(DirFd&& other) noexcept {
    // Without this check, a self-move would close the descriptor and then copy the closed number
    // back.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int DirFd::Open(const Westring& path, bool follow_last) {
    Close();
    fd_ = open(path.ToUTF8().c_str(), DirectoryFlags | (follow_last ? 0 : O_NOFOLLOW));
    return fd_ < 0 ? errno : 0;
}

int DirFd::OpenChild(const DirFd& parent, const std::string& name) {
    Close();
    fd_ = openat(parent.fd(), name.c_str(), DirectoryFlags | O_NOFOLLOW);
    return fd_ < 0 ? errno : 0;
}

void DirFd::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

struct DirNames::Stream {
    DIR* dir;
};

DirNames::DirNames(const DirFd& dir) {
    // The listing gets a descriptor of its own: closedir closes it.
    const int fd = dup(dir.fd());
    if (fd < 0) {
        error_ = errno;
        return;
    }
    DIR* d = fdopendir(fd);
    if (!d) {
        error_ = errno;
        close(fd);
        return;
    }
    // The copy shares its position with the original, which an earlier
    // listing may have left at the end.
    rewinddir(d);
    stream_ = new Stream{d};
}

DirNames::~DirNames() {
    if (stream_) {
        closedir(stream_->dir);
        delete stream_;
    }
}

int DirNames::Next(std::string& name) {
    // With no stream, every call reports the open error, or ErrorNoMoreFiles when there was none.
    if (!stream_)
        return error_ ? error_ : ErrorNoMoreFiles;
    for (;;) {
        // readdir returns null both at the end and on an error, so errno is cleared first and only
        // a value it sets tells the two apart.
        errno = 0;
        const dirent* d = readdir(stream_->dir);
        if (!d)
            return errno ? errno : ErrorNoMoreFiles;
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        name = n;
        return 0;
    }
}

int StatAt(const DirFd& dir, const std::string& name, struct stat& st) {
    return fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int DeleteAt(const DirFd& dir, const std::string& name) {
    struct stat st;
    if (int err = StatAt(dir, name, st))
        return err;
    // errno here comes from faccessat. Only access or read-only errors refuse the delete; any
    // other failure of the check falls through to the unlink.
    if (!S_ISLNK(st.st_mode) && !WritableAt(dir, name) &&
        (errno == EACCES || errno == EROFS || errno == EPERM))
        return errno;
    return UnlinkAt(dir, name);
}

int UnlinkAt(const DirFd& dir, const std::string& name) {
    return unlinkat(dir.fd(), name.c_str(), 0) == 0 ? 0 : errno;
}

int RemoveDirAt(const DirFd& dir, const std::string& name) {
    return unlinkat(dir.fd(), name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

bool WritableAt(const DirFd& dir, const std::string& name) {
    return faccessat(dir.fd(), name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}
