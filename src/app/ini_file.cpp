#include "app/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/nls.h"

namespace {

bool same_name(const Westring& a, const Westring& b) { return fncompare(a.c_str(), b.c_str()) == 0; }

// The file a save replaces: the target of a symbolic link, so that a
// linked configuration stays linked.
Estring resolved_target(const Estring& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    Estring target(real);
    std::free(real);
    return target;
}

int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes bytes into the new file fd; the old file's mode (and owner, where
// we may set it) carries over.
int fill_new_file(int fd, const Estring& bytes, const Estring& old_path) {
    if (int err = write_all(fd, bytes.c_str(), static_cast<std::size_t>(bytes.strlen())))
        return err;
    struct stat old {};
    if (stat(old_path.c_str(), &old) == 0) {
        if (fchmod(fd, old.st_mode & 07777) != 0)
            return errno;
        // Only root may give a file away; for anyone else this fails
        // harmlessly and the new file is the user's own, as it must be.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            return errno;
    }
    if (fsync(fd) != 0)
        return errno;
    return 0;
}

}  // namespace

Westring ini_temp_name(const Westring& path) {
    const Westring dir = path.path();
    const Westring name = path.filename();
    const int dot = name.rchr(L'.');
    Westring temp = (dot < 0 ? name + L"." : name.left(dot + 1)) + L"!!!";
    if (same_name(temp, name))
        temp = name + L".!!!";
    return path.chr(L'/') < 0 ? temp : dir + L"/" + temp;
}

int openini(const Westring& path, int flags) {
    if ((flags & O_ACCMODE) == O_RDONLY)
        return open(path.ToUTF8().c_str(), O_RDONLY | O_CLOEXEC);
    const Estring temp = ini_temp_name(path).ToUTF8();
    // A "!!!" file left by an interrupted save is ours to remove.
    if (unlink(temp.c_str()) != 0 && errno != ENOENT)
        return -1;
    return open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int replace_file(const Westring& path, const Estring& bytes, Westring* failed_path) {
    const Estring target = resolved_target(path.ToUTF8());
    Westring wide_target;
    wide_target.FromUTF8(target.c_str());
    const Estring temp = ini_temp_name(wide_target).ToUTF8();

    auto fail = [&](int err, const Estring& where) {
        if (failed_path)
            failed_path->FromUTF8(where.c_str());
        return err;
    };

    const int fd = openini(wide_target, O_WRONLY);
    if (fd < 0)
        return fail(errno, temp);

    int err = fill_new_file(fd, bytes, target);
    if (close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        unlink(temp.c_str());
        return fail(err, target);
    }
    if (err != 0) {
        unlink(temp.c_str());
        return fail(err, temp);
    }
    return 0;
}
