#include "app/exit_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

std::string exit_script_text(const std::string& directory) {
    std::string text = "cd -- '";
    for (char c : directory) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    text += "'\n";
    return text;
}

namespace {

int write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

int write_exit_script(const std::string& path, const std::string& directory) {
    // A new file beside the target, renamed over it only when complete: the
    // script is usually in a shared temporary directory, where the target
    // name may already exist as someone else's link.
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = write_all(fd, exit_script_text(directory));
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.data(), path.c_str()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(temp.data());
    return err;
}
