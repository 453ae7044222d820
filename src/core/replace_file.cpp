#include "core/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "core/oserror.h"
#include "core/temporary_name.h"

namespace {

// As the kernel counts: more links in a chain than this is a loop.
constexpr int MaxLinkHops = 40;

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int read_link(const std::string& path, std::string& target) {
    char buf[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    if (n < 0)
        return errno;
    if (static_cast<std::size_t>(n) == sizeof buf)
        return ENAMETOOLONG;
    target.assign(buf, static_cast<std::size_t>(n));
    return 0;
}

// In a sticky directory that everyone may write to (/tmp), a link planted
// by another user must not steer our write elsewhere: as the kernel does
// for open, such a link is followed only when it is ours or the
// directory owner's.
bool may_follow(const std::string& link, const struct stat& link_status) {
    struct stat dir {};
    if (stat(directory_of(link).c_str(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link_status.st_uid == geteuid() || link_status.st_uid == dir.st_uid;
}

// The file a write to path lands in: path with the chain of symbolic links
// at its end followed, to a name that does not exist yet if the last link
// dangles.  *st receives that file's status when it exists.
int follow_links(std::string path, std::string& final_path, struct stat* st, bool* exists) {
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (lstat(path.c_str(), st) != 0) {
            if (errno != ENOENT)
                return errno;
            final_path = path;
            *exists = false;
            return 0;
        }
        if (!S_ISLNK(st->st_mode)) {
            if (!S_ISREG(st->st_mode))
                return ErrorNotRegularFile;
            final_path = path;
            *exists = true;
            return 0;
        }
        if (!may_follow(path, *st))
            return EACCES;
        std::string link;
        if (int err = read_link(path, link))
            return err;
        path = link[0] == '/' ? link : directory_of(path) + "/" + link;
    }
    return ELOOP;
}

// Exclusively, as StdFile::Exclusive does, but with the mode asked for
// (which the kernel narrows by the umask).
int create_exclusively(const std::string& target, StdFile& file, std::string& temporary, mode_t mode) {
    return CreateUnderTemporaryName(
        target,
        [&file, mode](const std::string& name) {
            int fd;
            do
                fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            while (fd < 0 && errno == EINTR);
            if (fd < 0)
                return errno;
            Westring wide;
            wide.FromUTF8(name.c_str());
            return file.Attach(fd, wide, StdFile::Write | StdFile::Exclusive);
        },
        temporary);
}

// After the rename the name lives in the directory; its entry must reach
// the disk too.  A directory we may not open for reading, or a file system
// that cannot sync one, has done what it can.
int sync_directory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = 0;
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    close(fd);
    return err;
}

}  // namespace

namespace qv {

int ReplacementFile::Open(const Westring& path, ReadOnlyTarget read_only, NewTargetMode new_mode) {
    Abandon();
    struct stat st {};
    if (int err = follow_links(path.ToUTF8().c_str(), target_, &st, &target_exists_))
        return err;
    if (target_exists_) {
        if (read_only == ReadOnlyTarget::Refuse &&
            faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            return errno;
        target_mode_ = st.st_mode & 07777;
        target_uid_ = st.st_uid;
        target_gid_ = st.st_gid;
    }
    // The contents of an existing file stay as private as its own mode
    // until Commit gives them that mode.
    const bool shared = !target_exists_ && new_mode == NewTargetMode::Umask;
    return create_exclusively(target_, file_, temporary_, shared ? 0666 : 0600);
}

int ReplacementFile::Fail(int error) {
    Abandon();
    return error;
}

int ReplacementFile::Write(std::string_view bytes) {
    if (!file_.isopen())
        return EBADF;
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), INT_MAX);
        if (int err = file_.write(bytes.data(), static_cast<int>(piece)))
            return Fail(err);
        bytes.remove_prefix(piece);
    }
    return 0;
}

int ReplacementFile::Commit(Durability durability) {
    if (!file_.isopen())
        return EBADF;
    if (int err = file_.flush())
        return Fail(err);
    if (target_exists_) {
        // Only root may give a file away; anyone else keeps the new file as
        // their own.  The owner comes first: a change of owner clears the
        // set-id bits that the mode then restores.
        if (fchown(file_.handle(), target_uid_, target_gid_) != 0 && errno != EPERM)
            return Fail(errno);
        if (fchmod(file_.handle(), target_mode_) != 0)
            return Fail(errno);
    }
    if (durability == Durability::Synced) {
        if (int err = file_.sync())
            return Fail(err);
    }
    if (int err = file_.close())
        return Fail(err);
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    temporary_.clear();
    return durability == Durability::Synced ? sync_directory(directory_of(target_)) : 0;
}

void ReplacementFile::Abandon() {
    file_.close();
    // The name was created exclusively by us, so it is ours to remove.
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

int ReplaceFile(const Westring& path, std::string_view bytes, ReadOnlyTarget read_only,
                Durability durability) {
    ReplacementFile file;
    if (int err = file.Open(path, read_only))
        return err;
    if (int err = file.Write(bytes))
        return err;
    return file.Commit(durability);
}

}  // namespace qv
