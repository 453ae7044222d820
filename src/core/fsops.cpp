#include "core/fsops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/temporary_name.h"

int DosDelete(const Westring& name) {
    Estring path = name.ToUTF8();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno;
    if (!S_ISLNK(st.st_mode) && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM))
        return errno;
    if (unlink(path.c_str()) != 0)
        return errno;
    return 0;
}

int DosDeleteDir(const Westring& name) {
    if (rmdir(name.ToUTF8().c_str()) != 0)
        return errno;
    return 0;
}

int MakeDirectory(const Westring& name) {
    if (mkdir(name.ToUTF8().c_str(), 0777) != 0)
        return errno;
    return 0;
}

namespace {

bool SameFile(const char* a, const char* b) {
    struct stat sa, sb;
    return lstat(a, &sa) == 0 && lstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Without RENAME_NOREPLACE in the file system the target is checked just
// before a plain rename.
int RenameNoReplace(const char* src, const char* dst) {
    if (renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP)
        return e;
    struct stat st;
    if (lstat(dst, &st) == 0)
        return EEXIST;
    return rename(src, dst) == 0 ? 0 : errno;
}

// A case-only rename on a file system that ignores case: rename() between
// two names of one file does nothing, so the file goes through a fresh
// name first.  Where the new spelling is still taken by a second link to
// the same file (a file system that keeps case), that link already names
// the file and the fresh name goes; anything else there gets the old name
// back to the file.
int RenameThroughTemporary(const char* src, const char* dst) {
    std::string temporary;
    int e = CreateUnderTemporaryName(
        src, [src](const std::string& name) { return RenameNoReplace(src, name.c_str()); }, temporary);
    if (e != 0)
        return e;
    e = RenameNoReplace(temporary.c_str(), dst);
    if (e == EEXIST && SameFile(temporary.c_str(), dst))
        return unlink(temporary.c_str()) == 0 ? 0 : errno;
    if (e != 0)
        rename(temporary.c_str(), src);
    return e;
}

// The target name exists.  It may still be the source itself under another
// spelling: then a case-only rename is what the caller wants.
int RenameOntoExisting(const Westring& from, const Westring& to, const char* src, const char* dst) {
    if (from == to && SameFile(src, dst))
        return RenameThroughTemporary(src, dst);
    return EEXIST;
}

// For file systems without RENAME_NOREPLACE: a hard link is an atomic
// "create unless it exists" for files; where links are impossible (or for
// directories) the target is checked just before a plain rename.
int RenameWithoutNoReplace(const Westring& from, const Westring& to, const char* src, const char* dst) {
    struct stat st;
    if (lstat(src, &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (link(src, dst) == 0) {
            if (unlink(src) == 0)
                return 0;
            int e = errno;
            unlink(dst);
            return e;
        }
        if (errno == EEXIST)
            return RenameOntoExisting(from, to, src, dst);
    }
    if (lstat(dst, &st) == 0)
        return RenameOntoExisting(from, to, src, dst);
    return rename(src, dst) == 0 ? 0 : errno;
}

}  // namespace

int DosMove(const Westring& from, const Westring& to) {
    Estring src = from.ToUTF8();
    Estring dst = to.ToUTF8();
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int e = errno;
    if (e == EEXIST)
        return RenameOntoExisting(from, to, src.c_str(), dst.c_str());
    if (e == EINVAL || e == ENOSYS || e == ENOTSUP)
        return RenameWithoutNoReplace(from, to, src.c_str(), dst.c_str());
    return e;
}

Westring QvGetCwd(int) {
    std::vector<char> buffer(512);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return Westring();
        buffer.resize(buffer.size() * 2);
    }
    Westring cwd;
    cwd.FromUTF8(buffer.data());
    return cwd;
}

int cdd(const Westring& path) {
    if (chdir(path.ToUTF8().c_str()) != 0)
        return errno;
    return 0;
}
