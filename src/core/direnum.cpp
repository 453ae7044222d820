#include "core/direnum.h"

#include <fcntl.h>

#include <cerrno>

#include "core/fileattr.h"
#include "core/oserror.h"

int DirEnumerator::Open(const Westring& directory) {
    Close();
    dir_ = opendir(directory.ToUTF8().c_str());
    ids_ = RealIds::OfProcess();
    return dir_ ? 0 : errno;
}

void DirEnumerator::Close() {
    if (dir_)
        closedir(dir_);
    dir_ = nullptr;
}

int DirEnumerator::Next(DirEntryInfo& out) {
    if (!dir_)
        return EBADF;
    int fd = dirfd(dir_);
    for (;;) {
        errno = 0;
        dirent* d = readdir(dir_);
        if (!d)
            return errno ? errno : ErrorNoMoreFiles;
        if (fstatat(fd, d->d_name, &out.st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // vanished meanwhile, or not ours to see
        out.name = d->d_name;
        out.isLink = S_ISLNK(out.st.st_mode);
        out.brokenLink = false;
        if (out.isLink) {
            struct stat target;
            if (fstatat(fd, d->d_name, &target, 0) == 0)
                out.st = target;
            else
                out.brokenLink = true;
        }
        out.attributes = FileAttributes(out.name, out.st, out.isLink, out.brokenLink, ids_);
        return 0;
    }
}
