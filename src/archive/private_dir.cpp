/*
 * Makes directories with mkdtemp and removes them through directory descriptors with the POSIX *at
 * calls. It also checks, with links resolved, whether one path lies inside another.
 */
#include "archive/private_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Empties the directory open on fd (which it closes).
void remove_contents(int fd) {
    // On success fdopendir takes over fd; on failure fd is closed here, so it never leaks.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    while (const dirent* d = readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // With AT_SYMLINK_NOFOLLOW a link reports as a link, so a link to a directory takes the
        // unlinkat branch and only the link goes.
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW refuses an entry that was turned into a link after fstatat; the recursive
            // call closes sub.
            const int sub = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                remove_contents(sub);
            // If the subdirectory could not be emptied, AT_REMOVEDIR fails and it stays.
            unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(dirfd(dir), name.c_str(), 0);
        }
    }
    closedir(dir);
}

std::string real_path(const Westring& path) {
    std::string result;
    // realpath with nullptr allocates the result, freed here; a path that does not resolve gives
    // an empty string.
    if (char* resolved = realpath(path.ToUTF8().c_str(), nullptr)) {
        result = resolved;
        std::free(resolved);
    }
    return result;
}

}  // namespace

Westring MakePrivateDirectory(const Westring& parent) {
    std::string pattern = (parent + L"/QV-XXXXXX").ToUTF8().c_str();
    // mkdtemp replaces the six X's in place and creates the directory with mode 0700; on failure
    // errno stays as mkdtemp set it.
    if (!mkdtemp(pattern.data()))
        return Westring();
    Westring made;
    made.FromUTF8(pattern.c_str());
    return made;
}

void RemovePrivateDirectory(const Westring& path) {
    const Estring bytes = path.ToUTF8();
    const int fd = open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    // A directory owned by anyone but the effective user is left alone.
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid()) {
        close(fd);
        return;
    }
    remove_contents(fd);
    // fd was already closed by remove_contents; the emptied directory is removed by name.
    rmdir(bytes.c_str());
}

bool ResolvesInside(const Westring& path, const Westring& directory) {
    const std::string inner = real_path(path), outer = real_path(directory);
    // The size test excludes the directory itself, and the "/" suffix keeps "/tmp/ab" from
    // counting as inside "/tmp/a". Both paths must exist.
    return !inner.empty() && !outer.empty() && inner.size() > outer.size() + 1 &&
           inner.starts_with(outer + "/");
}
