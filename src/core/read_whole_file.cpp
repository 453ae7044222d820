#include "core/read_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/oserror.h"

namespace {

int check_regular(const struct stat& st, std::size_t max_size) {
    if (!S_ISREG(st.st_mode))
        return ErrorNotRegularFile;
    if (static_cast<unsigned long long>(st.st_size) > max_size)
        return EFBIG;
    return 0;
}

// Reads to the end, but never more than max_size bytes: the file may grow
// while it is read.
int read_all(int fd, std::string& bytes, std::size_t max_size) {
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > max_size)
            return EFBIG;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

namespace qv {

int ReadWholeFile(const Westring& path, std::string& bytes, std::size_t max_size) {
    bytes.clear();
    const Estring name = path.ToUTF8();
    // Looked at before opening: opening a device can have effects of its
    // own (a tape rewinds, a modem dials).
    struct stat st {};
    if (stat(name.c_str(), &st) != 0)
        return errno;
    if (int err = check_regular(st, max_size))
        return err;
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The name may have been replaced by something else meanwhile.
    int err = fstat(fd, &st) == 0 ? check_regular(st, max_size) : errno;
    if (err == 0)
        err = read_all(fd, bytes, max_size);
    close(fd);
    if (err != 0)
        bytes.clear();
    return err;
}

}  // namespace qv
