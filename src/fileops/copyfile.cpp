// The transfer of one entry: a file's bytes, a link, a recreated special
// file, or a directory with everything in it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "console/console.h"
#include "core/temporary_name.h"
#include "fileops/copy_file.h"
#include "fileops/copy_interaction.h"
#include "fileops/copy_status.h"
#include "fileops/copy_target.h"
#include "fileops/descriptions.h"
#include "fileops/file_globals.h"
#include "tui/msgbox.h"

namespace {

// In-kernel copies go in pieces this large, so that the bar moves and Esc
// is seen a few times a second even on slow disks.
constexpr std::size_t KernelCopyPiece = std::size_t{4} << 20;
constexpr std::size_t BufferSize = std::size_t{256} << 10;
// Read errors retried before the user is asked.
constexpr int ReadAttempts = 3;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

bool same_node(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Sets break_status to 1 while an entry is transferred, unless an
// interrupt is pending, and gives the old value back afterwards.
class BreakScope {
public:
    BreakScope() : saved_(break_status) {
        if (saved_ == 0)
            break_status = 1;
    }
    ~BreakScope() {
        if (break_status != 2)
            break_status = saved_;
    }
    BreakScope(const BreakScope&) = delete;
    BreakScope& operator=(const BreakScope&) = delete;

private:
    int saved_;
};

// Some program has the file open for writing: the kernel refuses a read
// lease then.  Where leases are not ours to take (another user's file, a
// file system without them), nothing is known and nothing is asked.
bool open_for_writing(int fd) {
    // A lease broken in the instant it is held signals this process; that
    // signal must not end it, and SIGURG is ignored unless handled.
    fcntl(fd, F_SETSIG, SIGURG);
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

// A copy is ours: a set-id bit makes sense only with the owner it was
// given for.
mode_t copy_mode(const struct stat& source, const struct stat& copy) {
    mode_t mode = source.st_mode & 07777;
    if (source.st_uid != copy.st_uid)
        mode &= ~S_ISUID;
    if (source.st_gid != copy.st_gid)
        mode &= ~S_ISGID;
    return mode;
}

int write_all(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t written = write(fd, data, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return 0;
}

char* copy_buffer() {
    static std::unique_ptr<char[]> buffer(new char[BufferSize]);
    return buffer.get();
}

// Moves the bytes of in to out, counting them in status: 0, an errno
// value, EIO after the user gave up on a bad read, or -1 when cancelled.
int move_bytes(int in, int out, const struct stat& source, bool same_file_system, const FilePlace& place,
               copy_status* status) {
    bool in_kernel = same_file_system && S_ISREG(source.st_mode) && source.st_size > 0;
    std::int64_t copied = 0;
    int failed_reads = 0;
    for (;;) {
        ssize_t n;
        if (in_kernel) {
            n = copy_file_range(in, nullptr, out, nullptr, KernelCopyPiece, 0);
            // File systems that cannot, and files whose size says nothing
            // (some of /proc), go through the buffer from where we are.
            if ((n < 0 && errno != EINTR && errno != EIO && errno != ENOSPC && errno != EFBIG &&
                 errno != EDQUOT) ||
                (n == 0 && copied < source.st_size)) {
                in_kernel = false;
                continue;
            }
        } else {
            n = read(in, copy_buffer(), BufferSize);
            if (n > 0)
                if (int err = write_all(out, copy_buffer(), static_cast<std::size_t>(n)))
                    return err;
        }
        if (n < 0) {
            int err = errno;
            if (err == EINTR)
                continue;
            if (err != EIO || in_kernel)
                return err;
            if (++failed_reads < ReadAttempts)
                continue;
            bool done = false;
            copy_fs_error(status, err, done, place.path, Westring());
            if (done)
                return err;
            if (status)
                status->StartUpdate();
            failed_reads = 0;
            continue;
        }
        failed_reads = 0;
        if (n == 0)
            return 0;
        copied += n;
        if (status) {
            status->done += n;
            progressUpdate(status);
        }
        if (copy_interrupted())
            return -1;
    }
}

// What is at the target: EEXIST when it is in the way (the source itself,
// a directory, or any name unless overwrite), else 0 with exists telling
// whether there is a name to replace.
int examine_target(const FilePlace& target, const struct stat& source, bool overwrite, bool& exists,
                   struct stat& st) {
    exists = false;
    if (fstatat(target.dir, target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    exists = true;
    if (same_node(st, source) || !overwrite || S_ISDIR(st.st_mode))
        return EEXIST;
    return 0;
}

// Puts the finished temporary name in the target's place: over the old
// target when replacing, else only while the name is still free.
int put_in_place(const FilePlace& target, const std::string& temporary, bool replace) {
    int err = 0;
    if (replace) {
        if (renameat(target.dir, temporary.c_str(), target.dir, target.name.c_str()) != 0)
            err = errno;
    } else if (renameat2(target.dir, temporary.c_str(), target.dir, target.name.c_str(), RENAME_NOREPLACE) !=
               0) {
        err = errno;
        // File systems without the exclusive rename: a hard link is just
        // as exclusive.
        if ((err == EINVAL || err == ENOSYS) &&
            linkat(target.dir, temporary.c_str(), target.dir, target.name.c_str(), 0) == 0) {
            unlinkat(target.dir, temporary.c_str(), 0);
            return 0;
        }
    }
    if (err != 0)
        unlinkat(target.dir, temporary.c_str(), 0);
    return err;
}

// Makes a new node at target through make (directory, name): straight
// under its name when none is there, else under a temporary name that
// replaces the old one when complete.
int make_in_place(const FilePlace& target, bool replace,
                  const std::function<int(int dir, const std::string& name)>& make) {
    if (!replace)
        return make(target.dir, target.name);
    std::string temporary;
    if (int err = CreateUnderTemporaryName(
            target.name, [&](const std::string& name) { return make(target.dir, name); }, temporary))
        return err;
    return put_in_place(target, temporary, true);
}

void copy_times(const FilePlace& target, const struct stat& source) {
    const timespec times[2] = {source.st_atim, source.st_mtim};
    utimensat(target.dir, target.name.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// After the copy: the source of a move goes (read-only ones too), and the
// description follows.
int finish_source(const FilePlace& source, const FilePlace& target, bool move, copy_status* status,
                  DescriptionFile* desc, int unlink_flags) {
    if (!move) {
        copy_desc(source.path, target.path, desc);
        return 0;
    }
    while (unlinkat(source.dir, source.name.c_str(), unlink_flags) != 0) {
        int err = errno;
        bool done = false;
        copy_fs_error(status, err, done, source.path, target.path);
        if (done)
            return err == -1 ? -1 : CopySkipped;
    }
    move_desc(source.path, target.path, desc);
    return 0;
}

// The new file (status copy) gets the source's mode and times; a file
// that replaces another reaches the disk before it takes the old one's
// place.
int finish_file(int out, const struct stat& source, const struct stat& copy, bool replacing) {
    if (fchmod(out, copy_mode(source, copy)) != 0)
        return errno;
    const timespec times[2] = {source.st_atim, source.st_mtim};
    if (futimens(out, times) != 0)
        return errno;
    if (replacing && fsync(out) != 0)
        return errno;
    return 0;
}

int write_to_device(int in, const FilePlace& target, const struct stat& source, const FilePlace& place,
                    copy_status* status) {
    const Descriptor out(openat(target.dir, target.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!out.ok())
        return errno;
    return move_bytes(in, out.get(), source, false, place, status);
}

int copy_data(const FilePlace& s, const FilePlace& t, const struct stat& st, bool overwrite, bool move,
              copy_status* status, DescriptionFile* desc, int flags) {
    // Opened without waiting, in case something else was put in its place.
    const Descriptor in(
        openat(s.dir, s.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!in.ok())
        return errno;
    struct stat opened {};
    if (fstat(in.get(), &opened) != 0)
        return errno;
    if (!same_node(opened, st))
        return EAGAIN;
    if (!S_ISREG(st.st_mode))
        fcntl(in.get(), F_SETFL, 0);
    if (S_ISREG(st.st_mode) && !(flags & CopyEvenIfWritten) && open_for_writing(in.get()))
        return CopySourceWritten;

    bool exists = false;
    struct stat old {};
    struct stat device {};
    const int in_way = examine_target(t, st, overwrite, exists, old);
    if (exists && !same_node(old, st) && fstatat(t.dir, t.name.c_str(), &device, 0) == 0 &&
        (S_ISCHR(device.st_mode) || S_ISBLK(device.st_mode)))
        return write_to_device(in.get(), t, st, s, status);
    if (in_way)
        return in_way;

    int out = -1;
    std::string temporary;
    if (int err = CreateUnderTemporaryName(
            t.name,
            [&](const std::string& name) {
                out = openat(t.dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                return out < 0 ? errno : 0;
            },
            temporary))
        return err;
    struct stat copy {};
    int err = fstat(out, &copy) == 0 ? 0 : errno;
    if (err == 0)
        err = move_bytes(in.get(), out, st, copy.st_dev == st.st_dev, s, status);
    if (err == 0)
        err = finish_file(out, st, copy, exists);
    if (close(out) != 0 && err == 0)
        err = errno;
    if (err == 0)
        err = put_in_place(t, temporary, exists);
    else
        unlinkat(t.dir, temporary.c_str(), 0);
    if (err != 0)
        return err;
    return finish_source(s, t, move, status, desc, 0);
}

int read_link_at(const FilePlace& place, std::size_t size_hint, std::string& text) {
    std::vector<char> buffer(size_hint + 2);
    for (;;) {
        const ssize_t n = readlinkat(place.dir, place.name.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(n));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int copy_link(const FilePlace& s, const FilePlace& t, const struct stat& st, bool overwrite, bool move,
              copy_status* status, DescriptionFile* desc) {
    std::string text;
    if (int err = read_link_at(s, static_cast<std::size_t>(st.st_size), text))
        return err;
    bool exists = false;
    struct stat old {};
    if (int err = examine_target(t, st, overwrite, exists, old))
        return err;
    if (int err = make_in_place(t, exists, [&](int dir, const std::string& name) {
            return symlinkat(text.c_str(), dir, name.c_str()) == 0 ? 0 : errno;
        }))
        return err;
    copy_times(t, st);
    return finish_source(s, t, move, status, desc, 0);
}

// Inside a tree, special files are made anew, never opened and read.
int copy_special(const FilePlace& s, const FilePlace& t, const struct stat& st, bool overwrite, bool move,
                 copy_status* status, DescriptionFile* desc) {
    if (S_ISSOCK(st.st_mode))
        return EOPNOTSUPP;
    bool exists = false;
    struct stat old {};
    if (int err = examine_target(t, st, overwrite, exists, old))
        return err;
    if (int err = make_in_place(t, exists, [&](int dir, const std::string& name) {
            const int made = S_ISFIFO(st.st_mode)
                                 ? mkfifoat(dir, name.c_str(), 0600)
                                 : mknodat(dir, name.c_str(), (st.st_mode & S_IFMT) | 0600, st.st_rdev);
            return made == 0 ? 0 : errno;
        }))
        return err;
    struct stat made {};
    if (fstatat(t.dir, t.name.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0)
        fchmodat(t.dir, t.name.c_str(), copy_mode(st, made), 0);
    copy_times(t, st);
    return finish_source(s, t, move, status, desc, 0);
}

bool is_directory_entry(const dirent& d, int dir) {
    if (d.d_type != DT_UNKNOWN)
        return d.d_type == DT_DIR;
    struct stat st {};
    return fstatat(dir, d.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Every entry of directory s into directory t (both exist), each through
// copy_place: 0, -1 when abandoned, or CopySkipped when some entry was
// not done.
int copy_entries(const FilePlace& s, const FilePlace& t, bool move, copy_status* status, int flags) {
    const Descriptor source(openat(s.dir, s.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.ok())
        return errno;
    const Descriptor target(openat(t.dir, t.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!target.ok())
        return errno;
    const int listing = fcntl(source.get(), F_DUPFD_CLOEXEC, 0);
    DIR* dir = listing < 0 ? nullptr : fdopendir(listing);
    if (!dir) {
        const int err = errno;
        if (listing >= 0)
            close(listing);
        return err;
    }
    DescriptionFile descriptions;
    descriptions.Load(s.path);
    const std::string description_name = Westring(DescriptionFileName).ToUTF8().c_str();
    int result = 0;
    int failures = 0;
    for (;;) {
        errno = 0;
        const dirent* d = readdir(dir);
        if (!d) {
            if (errno != 0)
                ++failures;
            break;
        }
        const std::string name = d->d_name;
        if (name == "." || name == ".." || name == description_name)
            continue;
        std::string target_name = name;
        if (case_filter && !is_directory_entry(*d, source.get())) {
            Westring wide;
            wide.FromUTF8(name.c_str(), name.size());
            target_name = wide.downcase().ToUTF8().c_str();
        }
        const int r = copy_place(FilePlace::Inside(source.get(), s.path, name),
                                 FilePlace::Inside(target.get(), t.path, target_name), 1, 1, move, status,
                                 &descriptions, flags | CopyInsideTree);
        if (r == -1) {
            result = -1;
            break;
        }
        if (r != 0)
            ++failures;
        if (copy_interrupted()) {
            result = -1;
            break;
        }
    }
    closedir(dir);
    if (result == 0 && failures > 0)
        result = CopySkipped;
    return result;
}

// A directory made for a copy was writable for us while it was filled; now
// it gets the source's mode and times.
void restore_directory(const FilePlace& t, const struct stat& source) {
    struct stat made {};
    if (fstatat(t.dir, t.name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(made.st_mode))
        return;
    fchmodat(t.dir, t.name.c_str(), copy_mode(source, made), 0);
    copy_times(t, source);
}

}  // namespace

bool directory_into_itself(const FilePlace& source, const struct stat& st, const FilePlace& target) {
    struct stat existing {};
    if (fstatat(target.dir, target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        same_node(existing, st))
        return true;
    return IsBelowAt(target.dir, st);
}

namespace {

int copy_directory(const FilePlace& s, const FilePlace& t, const struct stat& st, bool move,
                   copy_status* status, DescriptionFile* desc, int flags) {
    if (directory_into_itself(s, st, t)) {
        copy_question(status, L"Directory cannot be copied into itself", s.path, ButtonsOk);
        return -1;
    }
    bool created = false;
    if (mkdirat(t.dir, t.name.c_str(), S_IRWXU) == 0) {
        created = true;
        if (!move)
            copy_desc(s.path, t.path, desc);
    } else {
        if (errno != EEXIST)
            return errno;
        struct stat existing {};
        if (fstatat(t.dir, t.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (!S_ISDIR(existing.st_mode))
            return EEXIST;
        // Paths the commands build always hold a "/" and merge without
        // asking; a bare name was typed by someone who should be asked.
        if (s.path.chr(L'/') < 0 && !merge_all) {
            const char answer = copy_question(status, L"Directory already exists, merge with source?", s.path,
                                              ButtonsOkCancelSkipAllNone);
            if (answer == 'a')
                merge_all = true;
            else if (answer == 's')
                return CopySkipped;
            else if (answer == 27)
                return -1;
            else if (answer != 'y')
                return answer;
            if (status)
                status->StartUpdate();
        }
    }
    const int result = copy_entries(s, t, move, status, flags);
    if (created)
        restore_directory(t, st);
    if (result != 0)
        return result;
    return move ? finish_source(s, t, true, status, desc, AT_REMOVEDIR) : 0;
}

}  // namespace

int transfer_place(const FilePlace& s, const FilePlace& t, bool overwrite, bool move, copy_status* status,
                   DescriptionFile* desc, int flags) {
    const BreakScope scope;
    progressUpdate(status);
    struct stat st {};
    if (fstatat(s.dir, s.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return copy_link(s, t, st, overwrite, move, status, desc);
    if (S_ISDIR(st.st_mode))
        return copy_directory(s, t, st, move, status, desc, flags);
    const bool device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    if (S_ISREG(st.st_mode) || (device && !(flags & CopyInsideTree)))
        return copy_data(s, t, st, overwrite, move, status, desc, flags);
    if (flags & CopyInsideTree)
        return copy_special(s, t, st, overwrite, move, status, desc);
    const char answer =
        copy_question(status, L"Named pipes and sockets cannot be copied", s.path, ButtonsOkCancel);
    return answer == 27 ? -1 : CopySkipped;
}

int copyfile(const Westring& source, const Westring& target, bool overwrite, bool move, copy_status* status,
             DescriptionFile* desc, int flags) {
    OpenedPlace s, t;
    if (int err = s.Open(source))
        return err;
    if (int err = t.Open(target))
        return err;
    return transfer_place(s.place(), t.place(), overwrite, move, status, desc, flags);
}
