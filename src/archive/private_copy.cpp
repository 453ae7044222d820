/*
 * Runs a callback on a hard link to the archive, made inside a fresh private directory in the
 * archive's own directory, then renames the result over the real path. The steps run in order:
 * resolve, stat, make the directory, link, run, restore owner and mode, rename. The private
 * directory is removed on every path once it was made.
 */
#include "archive/private_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "archive/archiver_run.h"
#include "archive/private_dir.h"
#include "core/oserror.h"

namespace {

Westring wide(const std::string& bytes) {
    Westring text;
    text.FromUTF8(bytes.c_str());
    return text;
}

// The archive's own path, its links followed, when it exists.
std::string resolved(const std::string& path, bool& exists) {
    char buffer[PATH_MAX];
    // realpath fails for a missing archive, so exists is false and the given path is used as it
    // is; run then makes a new file at the copy path.
    exists = realpath(path.c_str(), buffer) != nullptr;
    return exists ? std::string(buffer) : path;
}

int fail(int err, const Westring& archive) {
    archiver_hooks().message(GetOSErrorMessage(err), archive);
    return -1;
}

}  // namespace

int RunOnPrivateCopy(const Westring& archive, const std::function<int(const Westring& copy)>& run) {
    bool exists = false;
    const std::string path = resolved(archive.ToUTF8().c_str(), exists);
    const std::size_t slash = path.rfind('/');
    // Examples: "a.lha" gives ".", "/a.lha" gives "/", "/x/a.lha" gives "/x".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    if (exists && stat(path.c_str(), &st) != 0)
        return fail(errno, archive);
    const Westring tmp = MakePrivateDirectory(wide(dir));
    if (tmp.empty())
        return fail(errno, archive);
    // When there is no slash, npos + 1 wraps to 0 and substr gives the whole name.
    const std::string copy = std::string(tmp.ToUTF8().c_str()) + "/" + path.substr(slash + 1);
    int status = -1;
    // The private directory sits next to the archive, so the hard link stays on the same file
    // system, and so does the final rename.
    if (exists && link(path.c_str(), copy.c_str()) != 0) {
        fail(errno, archive);
    } else {
        status = run(wide(copy));
        struct stat made {};
        // Restored and renamed only when run returned 0 and the copy path holds a regular file;
        // lstat does not follow a link.
        if (status == 0 && lstat(copy.c_str(), &made) == 0 && S_ISREG(made.st_mode)) {
            // Only root may give the file back to its owner; the owner
            // first, as a change of owner clears the set-id bits.
            if (exists && chown(copy.c_str(), st.st_uid, st.st_gid) != 0 && errno != EPERM)
                status = fail(errno, archive);
            else if ((exists && chmod(copy.c_str(), st.st_mode & 07777) != 0) ||
                     rename(copy.c_str(), path.c_str()) != 0)
                status = fail(errno, archive);
        }
    }
    // The private directory is removed whatever the outcome.
    RemovePrivateDirectory(tmp);
    return status;
}
