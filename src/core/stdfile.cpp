/*
 * Implements StdFile on a POSIX descriptor. open turns the flag bits into open(2) arguments, and
 * Attach resets the per-file state. After that, one buffer is read-ahead while mode_ is Reading
 * and pending output while it is Writing. handlePos_ follows the descriptor's own offset, so
 * getptr works out the logical position from it and the buffer counters without a system call. A
 * read after writes flushes them first, and a write after reads seeks the descriptor back to the
 * caller's position. Failures go through Fail into error_, where Blocked makes later reads and
 * writes return the same errno.
 */
#include "core/stdfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Write without Append truncates, and without Inherit the descriptor gets close-on-exec;
// Write|Create gives O_WRONLY|O_TRUNC|O_CREAT|O_CLOEXEC.
int OpenFlags(int flags) {
    int o;
    if (flags & StdFile::Write) {
        o = (flags & StdFile::Read) ? O_RDWR : O_WRONLY;
        if (!(flags & StdFile::Append))
            o |= O_TRUNC;
    } else {
        o = O_RDONLY;
    }
    if (flags & StdFile::Create)
        o |= O_CREAT;
    if (flags & StdFile::Exclusive)
        o |= O_CREAT | O_EXCL | O_NOFOLLOW;
    if (!(flags & StdFile::Inherit))
        o |= O_CLOEXEC;
    if (flags & StdFile::NonBlocking)
        o |= O_NONBLOCK | O_NOCTTY;
    return o;
}

// Permissions for a newly created file only; the process umask still applies to them.
mode_t CreateMode(int flags) {
    if (flags & StdFile::Exclusive)
        return 0600;
    return (flags & StdFile::Executable) ? 0775 : 0664;
}

}  // namespace

// The buffer is allocated even when no file is ever opened, and the destructor frees it.
StdFile::StdFile() : buffer_(new unsigned char[BufferSize]) {}

StdFile::StdFile(const char* utf8Name, int flags) : StdFile() { open(utf8Name, flags); }

StdFile::StdFile(const Westring& name, int flags) : StdFile() { open(name, flags); }

StdFile::~StdFile() {
    close();
    delete[] buffer_;
}

int StdFile::Fail(int code) {
    error_ = code;
    return code;
}

// Only positive codes, which are errno values, block; EndOfFile (-1) and success (0) both give 0
// here.
int StdFile::Blocked() const { return error_ > 0 ? error_ : 0; }

int StdFile::open(const char* utf8Name, int flags, int share) {
    Westring name;
    name.FromUTF8(utf8Name);
    return open(name, flags, share);
}

// Retries the open when a signal interrupts it, so EINTR never reaches the caller.
int StdFile::OpenDescriptor(const char* utf8Name, int flags) {
    int fd;
    do
        fd = ::open(utf8Name, OpenFlags(flags), CreateMode(flags));
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // With NonBlocking, O_NONBLOCK is cleared again once the open has returned, so later reads and
    // writes wait as usual.
    if ((flags & NonBlocking) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // errno is saved and restored because ::close may overwrite it; the caller sees fcntl's
        // error.
        int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

int StdFile::open(const Westring& name, int flags, int) {
    close();
    const int fd = OpenDescriptor(name.ToUTF8().c_str(), flags);
    if (fd < 0) {
        // The name is kept even on failure, so name() tells which file could not be opened.
        name_ = name;
        return Fail(errno);
    }
    return Attach(fd, name, flags);
}

int StdFile::Attach(int fd, const Westring& name, int flags) {
    close();
    name_ = name;
    textMode_ = (flags & Text) != 0;
    writable_ = (flags & Write) != 0;
    handlePos_ = 0;
    handle_ = fd;
    error_ = 0;
    // Append is done with one seek to the end rather than O_APPEND; handlePos_ takes that offset
    // so that getptr reports it.
    if (flags & Append) {
        off_t end = lseek(fd, 0, SEEK_END);
        if (end < 0) {
            int e = errno;
            close();
            return Fail(e);
        }
        handlePos_ = end;
    }
    return 0;
}

// A read of 0 bytes leaves bufferLen_ at 0, which every caller takes as end of file.
int StdFile::Refill() {
    ssize_t got;
    do
        got = ::read(handle_, buffer_, BufferSize);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return Fail(errno);
    bufferPos_ = 0;
    bufferLen_ = int(got);
    handlePos_ += got;
    return 0;
}

// With 10 bytes left and n = 100, the loop copies 10, Refill returns 0 bytes, and the call returns
// 0 with *got = 10. The next call copies nothing and records EndOfFile. *got is also set on every
// error return.
int StdFile::read(void* buffer, int n, int* got) {
    int total = 0;
    auto finish = [&](int rc) {
        if (got)
            *got = total;
        return rc;
    };
    if (handle_ < 0)
        return finish(Fail(EBADF));
    if (int e = Blocked())
        return finish(e);
    // End of file stays in force: reads return it without touching the descriptor until setptr,
    // flush, open or close clears error_.
    if (error_ == EndOfFile)
        return finish(EndOfFile);
    // Pending output has to reach the descriptor before its offset can be used for reading.
    if (mode_ == Mode::Writing) {
        if (int e = FlushWrites())
            return finish(e);
        mode_ = Mode::Reading;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    while (total < n) {
        if (bufferPos_ < bufferLen_) {
            int take = std::min(n - total, bufferLen_ - bufferPos_);
            std::memcpy(out + total, buffer_ + bufferPos_, take);
            bufferPos_ += take;
            total += take;
            continue;
        }
        if (int e = Refill())
            return finish(e);
        if (bufferLen_ == 0)
            break;
    }
    if (total == 0 && n > 0)
        return finish(Fail(EndOfFile));
    return finish(0);
}

// Does none of the open or error checks; ReadLine makes them before its loop.
int StdFile::ReadByte(unsigned char& c) {
    if (bufferPos_ >= bufferLen_) {
        if (int e = Refill())
            return e;
        if (bufferLen_ == 0)
            return EndOfFile;
    }
    c = buffer_[bufferPos_++];
    return 0;
}

// Reads the bytes of one line (without the LF or NUL that ends it) into
// put, at most limit of them when limit >= 0.  0 when anything at all was
// consumed, EndOfFile when nothing was, or the system error.
template <typename Put>
int StdFile::ReadLine(int limit, Put put) {
    if (handle_ < 0)
        return Fail(EBADF);
    if (int e = Blocked())
        return e;
    if (error_ == EndOfFile)
        return EndOfFile;
    if (mode_ == Mode::Writing) {
        if (int e = FlushWrites())
            return e;
        mode_ = Mode::Reading;
    }
    bool consumed = false;
    // A negative limit reads without bound. The LF or NUL that ends a line is consumed but never
    // passed to put.
    for (int taken = 0; limit < 0 || taken < limit; ++taken) {
        unsigned char c;
        int rc = ReadByte(c);
        if (rc == EndOfFile)
            break;
        if (rc != 0)
            return rc;
        consumed = true;
        if (c == '\n' || c == 0)
            break;
        put(char(c));
    }
    // A line cut off by end of file still returns 0; only a read that got nothing records
    // EndOfFile.
    return consumed ? 0 : Fail(EndOfFile);
}

int StdFile::gets(char* buffer, int size) {
    if (size <= 0)
        return EINVAL;
    int length = 0;
    // size - 1 leaves room for the terminator. For "ab\r\n", put receives a, b and CR, and the
    // trim below leaves "ab".
    int rc = ReadLine(size - 1, [&](char c) { buffer[length++] = c; });
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        --length;
    buffer[length] = 0;
    return rc;
}

int StdFile::gets(Estring& line) {
    std::string bytes;
    int rc = ReadLine(-1, [&](char c) { bytes += c; });
    while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n'))
        bytes.pop_back();
    line = Estring::FromChars(bytes.data(), int(bytes.size()));
    return rc;
}

// Loops over short writes and retries EINTR. A write that returns 0 becomes ENOSPC so the loop
// cannot spin. handlePos_ moves with each chunk and so matches the descriptor even after a failure
// partway through.
int StdFile::WriteAll(const void* data, std::int64_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        ssize_t put = ::write(handle_, p, std::size_t(n));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return Fail(errno);
        if (put == 0)
            return Fail(ENOSPC);
        handlePos_ += put;
        p += put;
        n -= put;
    }
    return 0;
}

int StdFile::FlushWrites() {
    if (mode_ != Mode::Writing || bufferLen_ == 0)
        return 0;
    int len = bufferLen_;
    // Whatever happens the bytes leave the buffer: a failed write is
    // reported, not retried behind the caller's back.
    bufferLen_ = bufferPos_ = 0;
    // WriteAll counts the bytes into handlePos_, so getptr is unchanged by the flush.
    return WriteAll(buffer_, len);
}

int StdFile::SwitchToWriting() {
    if (mode_ == Mode::Writing)
        return 0;
    // The descriptor stands after the read-ahead; bring it back to where the
    // caller is (no seek when nothing is left unread, so pipes work).
    if (bufferPos_ < bufferLen_) {
        if (int e = Reposition(getptr()))
            return e;
    }
    // Reposition leaves mode_ at Reading, so Writing is set only after it.
    bufferLen_ = bufferPos_ = 0;
    mode_ = Mode::Writing;
    return 0;
}

int StdFile::write(const void* data, int n) {
    // A read-only file says so now, not at a later flush.
    if (handle_ < 0 || !writable_)
        return Fail(EBADF);
    if (int e = Blocked())
        return e;
    // Clears EndOfFile (Blocked lets it through), so a write after end of file goes ahead.
    error_ = 0;
    if (int e = SwitchToWriting())
        return e;
    auto* p = static_cast<const unsigned char*>(data);
    // When the buffer is empty, data of BufferSize or more goes straight to the descriptor;
    // otherwise it is buffered and flushed when full. With 4,000 bytes buffered and n = 200, 96
    // bytes fill the buffer and are flushed, then 104 are buffered.
    while (n > 0) {
        if (bufferLen_ == 0 && n >= BufferSize)
            return WriteAll(p, n);
        int take = std::min(n, BufferSize - bufferLen_);
        std::memcpy(buffer_ + bufferLen_, p, take);
        bufferLen_ += take;
        bufferPos_ = bufferLen_;
        p += take;
        n -= take;
        if (bufferLen_ == BufferSize) {
            if (int e = FlushWrites())
                return e;
        }
    }
    return 0;
}

int StdFile::puts(const char* text) {
    if (!textMode_)
        return write(text, int(std::strlen(text)));
    // Each piece up to an LF is written as is, followed by CR LF in place of the LF; text after
    // the last LF needs no ending.
    for (;;) {
        const char* lf = std::strchr(text, '\n');
        int len = lf ? int(lf - text) : int(std::strlen(text));
        if (int e = write(text, len))
            return e;
        if (!lf)
            return 0;
        if (int e = write("\r\n", 2))
            return e;
        text = lf + 1;
    }
}

// Ignores text mode: the line always ends in a bare LF.
int StdFile::putln(const char* text) {
    if (int e = write(text, int(std::strlen(text))))
        return e;
    return write("\n", 1);
}

// While reading, the buffer holds the bytes just before handlePos_. After one 4,096-byte refill
// from offset 0 with 10 bytes consumed, this gives 4096 - 4096 + 10 = 10.
std::int64_t StdFile::getptr() const {
    if (mode_ == Mode::Writing)
        return handlePos_ + bufferLen_;
    return handlePos_ - bufferLen_ + bufferPos_;
}

int StdFile::Reposition(std::int64_t pos) {
    if (lseek(handle_, off_t(pos), SEEK_SET) < 0)
        return Fail(errno);
    handlePos_ = pos;
    bufferLen_ = bufferPos_ = 0;
    mode_ = Mode::Reading;
    return 0;
}

int StdFile::setptr(std::int64_t pos) {
    if (handle_ < 0)
        return Fail(EBADF);
    // A target inside the read-ahead only moves bufferPos_. With handlePos_ 4096 and bufferLen_
    // 4096, pos 100 gives bufferPos_ 100. pos == handlePos_ leaves the buffer fully consumed.
    if (mode_ == Mode::Reading && pos >= handlePos_ - bufferLen_ && pos <= handlePos_) {
        bufferPos_ = int(pos - (handlePos_ - bufferLen_));
        error_ = 0;
        return 0;
    }
    // Pending output is written before the seek so that it lands at its old position.
    if (int e = FlushWrites())
        return e;
    if (int e = Reposition(pos))
        return e;
    error_ = 0;
    return 0;
}

std::int64_t StdFile::size() {
    struct stat st;
    if (handle_ < 0) {
        Fail(EBADF);
        return -1;
    }
    // The flush makes st_size include bytes that were still buffered.
    if (FlushWrites() != 0)
        return -1;
    if (fstat(handle_, &st) != 0) {
        Fail(errno);
        return -1;
    }
    return st.st_size;
}

int StdFile::changesize(std::int64_t n) {
    if (handle_ < 0)
        return Fail(EBADF);
    if (int e = FlushWrites())
        return e;
    // The position is taken before the truncation, because the read-ahead it is based on is about
    // to be dropped. After FlushWrites, bufferLen_ can only be nonzero while reading.
    std::int64_t pos = getptr();
    if (ftruncate(handle_, off_t(n)) != 0)
        return Fail(errno);
    // Read-ahead may hold bytes that no longer exist; drop it.
    if (bufferLen_ > 0)
        return Reposition(pos);
    return 0;
}

int StdFile::flush() {
    if (handle_ < 0)
        return Fail(EBADF);
    if (int e = FlushWrites())
        return e;
    error_ = 0;
    return 0;
}

int StdFile::sync() {
    if (int e = flush())
        return e;
    if (fsync(handle_) != 0)
        return Fail(errno);
    return 0;
}

// Closing a file that is not open succeeds without touching error_.
int StdFile::close() {
    if (handle_ < 0)
        return 0;
    int rc = FlushWrites();
    // The descriptor is gone after close() whatever it returns (EINTR
    // included), so it is never retried.
    if (::close(handle_) != 0 && rc == 0)
        rc = errno;
    handle_ = -1;
    bufferLen_ = bufferPos_ = 0;
    // Reset to Reading so that the next open or Attach starts with an empty read buffer.
    mode_ = Mode::Reading;
    // error_ takes the result, so a failed final flush or close is left in error() and an ordinary
    // close clears it.
    error_ = rc;
    return rc;
}

int StdFile::timestamp(TimeStamp& t) {
    struct stat st;
    if (handle_ < 0)
        return Fail(EBADF);
    if (fstat(handle_, &st) != 0)
        return Fail(errno);
    // st_mtim is the modification time, with nanoseconds.
    t = TimeStamp(st.st_mtim);
    return 0;
}

int StdFile::timestamp(DOSDATE& date, DOSTIME& time) {
    TimeStamp t;
    if (int e = timestamp(t))
        return e;
    t.ToDos(date, time);
    return 0;
}

int StdFile::settimestamp(const TimeStamp& t) {
    if (handle_ < 0)
        return Fail(EBADF);
    if (int e = FlushWrites())
        return e;
    // The first entry sets the access time to now; the second sets the modification time.
    timespec times[2] = {{0, UTIME_NOW}, t.ToTimespec()};
    if (futimens(handle_, times) != 0)
        return Fail(errno);
    return 0;
}

int StdFile::settimestamp(DOSDATE date, DOSTIME time) { return settimestamp(TimeStamp::FromDos(date, time)); }
