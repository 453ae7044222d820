#include "core/read_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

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

// Opens the regular file at name for reading; -1 with err set otherwise.
int open_regular(const Estring& name, std::size_t max_size, int& err) {
    // Looked at before opening: opening a device can have effects of its
    // own (a tape rewinds, a modem dials).
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) {
        err = errno;
        return -1;
    }
    if ((err = check_regular(st, max_size)) != 0)
        return -1;
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    // The name may have been replaced by something else meanwhile.
    err = fstat(fd, &st) == 0 ? check_regular(st, max_size) : errno;
    if (err != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Splits what read gives into lines until max_lines are complete.
class LineCollector {
public:
    LineCollector(std::vector<std::string>& lines, std::size_t max_lines, std::size_t max_line_bytes)
        : lines_(lines), max_lines_(max_lines), max_line_bytes_(max_line_bytes) {}

    bool full() const { return lines_.size() >= max_lines_; }

    void take(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n && !full(); ++i) {
            if (bytes[i] == '\n')
                end_line();
            else if (line_.size() < max_line_bytes_ + 1)  // one more to see a CR that ends the line
                line_ += bytes[i];
            else
                cut_ = true;
        }
    }

    void finish() {
        if (!line_.empty() && !full())
            end_line();
    }

private:
    void end_line() {
        if (!cut_ && !line_.empty() && line_.back() == '\r')
            line_.pop_back();
        if (line_.size() > max_line_bytes_)
            line_.resize(max_line_bytes_);
        lines_.push_back(std::move(line_));
        line_.clear();
        cut_ = false;
    }

    std::vector<std::string>& lines_;
    std::size_t max_lines_;
    std::size_t max_line_bytes_;
    std::string line_;
    bool cut_ = false;
};

int read_lines(int fd, LineCollector& collector) {
    char buf[16384];
    while (!collector.full()) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        collector.take(buf, static_cast<std::size_t>(n));
    }
    collector.finish();
    return 0;
}

}  // namespace

namespace qv {

int ReadWholeFile(const Westring& path, std::string& bytes, std::size_t max_size) {
    bytes.clear();
    int err = 0;
    const int fd = open_regular(path.ToUTF8(), max_size, err);
    if (fd < 0)
        return err;
    err = read_all(fd, bytes, max_size);
    close(fd);
    if (err != 0)
        bytes.clear();
    return err;
}

}  // namespace qv

int ReadFileLines(const Westring& path, std::vector<std::string>& lines, std::size_t max_lines,
                  std::size_t max_line_bytes) {
    lines.clear();
    int err = 0;
    const int fd = open_regular(path.ToUTF8(), SIZE_MAX, err);
    if (fd < 0)
        return err;
    LineCollector collector(lines, max_lines, max_line_bytes);
    err = read_lines(fd, collector);
    close(fd);
    if (err != 0)
        lines.clear();
    return err;
}
