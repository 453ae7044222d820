// StdFile: a buffered file over one descriptor with explicit error codes.
//
// One 4,096-byte buffer serves both directions: while reading it holds the
// bytes just before the descriptor's position (so seeking inside them is
// free); while writing it collects bytes not yet written.  Every call
// returns 0, an errno value, or -1 for end of file; the last of these is
// kept in error() and, while it is an errno value, refuses further reads
// and writes until open, close, flush or setptr succeeds.  End of file
// only stops reading; a write after it goes ahead.  Not thread-safe.
#pragma once

#include <cstdint>

#include "core/timestamp.h"
#include "core/westring.h"

class StdFile {
public:
    // Open flags (bit values).
    enum : int {
        Read = 1,         // with Write: read and write
        Write = 2,        // truncates unless Append
        Create = 4,       // create the file if missing
        Append = 8,       // keep the contents, start at the end
        Inherit = 16,     // leave the descriptor open across exec
        Text = 32,        // puts writes each LF as CR LF
        Executable = 64,  // a created file gets 0775 instead of 0664 (before umask)
        // Create a new file, failing with EEXIST if the name exists at all
        // (a symbolic link included): temporary and replacement files.
        // The new file gets mode 0600.
        Exclusive = 128,
        // Open without waiting for a FIFO's writer or a device; once open,
        // the descriptor blocks as usual.
        NonBlocking = 256,
    };

    static constexpr int BufferSize = 4096;
    static constexpr int EndOfFile = -1;

    StdFile();
    StdFile(const char* utf8Name, int flags);
    StdFile(const Westring& name, int flags);
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;
    // Closes the file; a caller that must know about a failed final write
    // calls close() itself first.
    ~StdFile();

    // Closes an open file first.  The share argument is accepted for
    // callers that name one; it has no effect.
    int open(const Westring& name, int flags, int share = 0);
    int open(const char* utf8Name, int flags, int share = 0);
    // The descriptor open works on: opened with flags (a NonBlocking one
    // blocks again once open), or -1 with errno set.  It touches no
    // object, so any thread may call it.
    static int OpenDescriptor(const char* utf8Name, int flags);
    // Takes over fd, opened elsewhere with flags, as open would have.
    int Attach(int fd, const Westring& name, int flags);

    // Copies up to n bytes into buffer and stores the number copied in
    // *got: 0 when at least one byte came, -1 at end of file with nothing
    // read, or the system error.
    int read(void* buffer, int n, int* got = nullptr);
    int write(const void* data, int n);

    // Reads one line: bytes up to a line feed, a NUL byte or size - 1 bytes;
    // trailing CR and LF bytes are removed and the buffer is always
    // terminated.  0 for a line (even an empty one, or one cut by end of
    // file), -1 at end of file with nothing read.
    int gets(char* buffer, int size);
    // The same for a line of any length.
    int gets(Estring& line);

    // Writes text; in text mode every LF becomes CR LF.
    int puts(const char* text);
    int puts(const Estring& text) { return puts(text.c_str()); }
    // Writes text and one LF (never CR LF).
    int putln(const char* text);
    int putln(const Estring& text) { return putln(text.c_str()); }

    // Logical position: where the next read or write happens.
    std::int64_t getptr() const;
    int setptr(std::int64_t pos);
    int seek(std::int64_t delta) { return setptr(getptr() + delta); }
    int rewind() { return setptr(0); }

    // The file's size (pending writes included), or -1 with error() set.
    std::int64_t size();
    // Truncates or extends the file to n bytes.
    int changesize(std::int64_t n);

    int flush();
    // flush, then fsync: the data is on the disk when this returns 0.
    int sync();
    // A flush error takes precedence over the close error.
    int close();

    // Modification time of the open file.
    int timestamp(TimeStamp& t);
    int timestamp(DOSDATE& date, DOSTIME& time);
    // Sets the modification time (nanoseconds kept) and the access time to
    // now; pending writes are flushed first so they cannot overwrite it.
    int settimestamp(const TimeStamp& t);
    int settimestamp(DOSDATE date, DOSTIME time);

    bool isopen() const { return handle_ >= 0; }
    // The descriptor, -1 when closed.
    int handle() const { return handle_; }
    int error() const { return error_; }
    const Westring& name() const { return name_; }
    bool textmode() const { return textMode_; }

protected:
    // Records code as the file's error and returns it.
    int Fail(int code);

private:
    enum class Mode { Reading, Writing };

    int Blocked() const;
    int Refill();
    int FlushWrites();
    int SwitchToWriting();
    int WriteAll(const void* data, std::int64_t n);
    int Reposition(std::int64_t pos);
    int ReadByte(unsigned char& c);
    template <typename Put>
    int ReadLine(int limit, Put put);

    int handle_ = -1;
    int error_ = 0;
    unsigned char* buffer_;
    int bufferPos_ = 0;
    int bufferLen_ = 0;
    Mode mode_ = Mode::Reading;
    std::int64_t handlePos_ = 0;
    Westring name_;
    bool textMode_ = false;
    bool writable_ = false;
};
