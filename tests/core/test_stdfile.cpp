/*
 * Tests StdFile, a buffered file that reads lines and blocks, writes, seeks, changes size and sets
 * time stamps. Reads and writes share one buffer, and the tests check that the logical position
 * survives switching between them, seeking and truncation. Errors come back as errno values; a
 * write error stays set and refuses further writes until a flush with nothing pending clears it.
 * Open flags choose truncation, append, exclusive creation, close-on-exec and the new file's mode.
 * Each test uses its own scratch directory; tests that limit file size run in a forked child.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/stdfile.h"
#include "support/scratch_dir.h"

namespace {

// One expected gets result: its return code and text, where a null text stands for the
// 4095-character line.
struct Line {
    int rc;
    const char* text;
};

struct GetsCase {
    const char* what;
    std::string bytes;
    int size;  // buffer size given to gets
    std::vector<Line> lines;
};

// A line longer than the buffer comes back in pieces of size - 1: with size 5, "abcdefghij" gives
// "abcd", "efgh", "ij". At end of file gets returns -1 and leaves an empty string.
TEST(StdFile, GetsTable) {
    ScratchDir dir;
    const GetsCase cases[] = {
        {"CR LF line ends", "a\r\nb", 80, {{0, "a"}, {0, "b"}, {-1, ""}}},
        {"empty file", "", 80, {{-1, ""}, {-1, ""}}},
        {"empty lines", "\n\n", 80, {{0, ""}, {0, ""}, {-1, ""}}},
        {"NUL ends a line", std::string("a\0b\n", 4), 80, {{0, "a"}, {0, "b"}, {-1, ""}}},
        {"long line cut at size - 1", "abcdefghij\n", 5, {{0, "abcd"}, {0, "efgh"}, {0, "ij"}, {-1, ""}}},
        {"every trailing CR removed", "x\r\r\ny\r", 80, {{0, "x"}, {0, "y"}, {-1, ""}}},
        {"lone CR line at end", "\r", 80, {{0, ""}, {-1, ""}}},
        {"line across the buffer boundary",
         std::string(4095, 'q') + "\nend",
         8192,
         {{0, nullptr}, {0, "end"}, {-1, ""}}},
    };
    for (const GetsCase& c : cases) {
        SCOPED_TRACE(c.what);
        StdFile f(dir.Write("in", c.bytes).c_str(), StdFile::Read);
        ASSERT_EQ(f.error(), 0);
        for (const Line& want : c.lines) {
            // The buffer is pre-filled with '#', so a missing terminator would show up in the
            // string comparison.
            std::vector<char> buffer(c.size, '#');
            EXPECT_EQ(f.gets(buffer.data(), c.size), want.rc);
            std::string expected = want.text ? want.text : std::string(4095, 'q');
            EXPECT_EQ(std::string(buffer.data()), expected);
        }
    }
}

// The Estring form has no size limit, and at end of file it returns -1 with the line emptied.
TEST(StdFile, GetsIntoEstringTakesLinesOfAnyLength) {
    ScratchDir dir;
    std::string longLine(100000, 'z');
    StdFile f(dir.Write("in", longLine + "\r\nshort").c_str(), StdFile::Read);
    Estring line;
    EXPECT_EQ(f.gets(line), 0);
    EXPECT_EQ(line.strlen(), 100000);
    EXPECT_EQ(f.gets(line), 0);
    EXPECT_STREQ(line.c_str(), "short");
    EXPECT_EQ(f.gets(line), -1);
    EXPECT_STREQ(line.c_str(), "");
}

TEST(StdFile, ReadWriteSwitchingKeepsTheLogicalPosition) {
    ScratchDir dir;
    std::string path = dir / "rw";
    StdFile f(path.c_str(), StdFile::Read | StdFile::Write | StdFile::Create);
    ASSERT_TRUE(f.isopen());
    ASSERT_EQ(f.puts("hello world"), 0);
    EXPECT_EQ(f.getptr(), 11);
    EXPECT_EQ(f.rewind(), 0);

    char buf[16] = {};
    int got = -1;
    EXPECT_EQ(f.read(buf, 5, &got), 0);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(f.getptr(), 5);
    // The read-ahead holds the rest of the file; the write must land at 5.
    EXPECT_EQ(f.write("_", 1), 0);
    EXPECT_EQ(f.getptr(), 6);
    EXPECT_EQ(f.read(buf, 16, &got), 0);
    EXPECT_EQ(std::string(buf, got), "world");
    EXPECT_EQ(f.read(buf, 16, &got), -1);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(f.read(buf, 16, &got), -1);  // end of file is kept for reads
    // Position is 11 at end of file, so "!" is appended there, giving "hello_world!".
    EXPECT_EQ(f.write("!", 1), 0);         // but does not stop a write
    // Seeking back inside the buffered bytes and reading again.
    EXPECT_EQ(f.setptr(2), 0);
    EXPECT_EQ(f.read(buf, 3, &got), 0);
    EXPECT_EQ(std::string(buf, 3), "llo");
    // seek moves relative to the current position: 5 - 3 = 2.
    EXPECT_EQ(f.seek(-3), 0);
    EXPECT_EQ(f.getptr(), 2);
    EXPECT_EQ(f.close(), 0);
    EXPECT_EQ(read_file(path), "hello_world!");
}

TEST(StdFile, LargeTransfersCrossBuffersIntact) {
    ScratchDir dir;
    std::string path = dir / "big";
    std::string data;
    // The 23-byte pattern means a block landing at the wrong offset would not match.
    for (int i = 0; i < 30000; ++i)
        data += char('a' + i % 23);
    {
        StdFile out(path.c_str(), StdFile::Write | StdFile::Create);
        // Mixed small and large writes.
        ASSERT_EQ(out.write(data.data(), 100), 0);
        ASSERT_EQ(out.write(data.data() + 100, 9000), 0);
        ASSERT_EQ(out.write(data.data() + 9100, 20900), 0);
        // size() already counts bytes still buffered and not yet written.
        EXPECT_EQ(out.size(), 30000);
        ASSERT_EQ(out.close(), 0);
    }
    StdFile in(path.c_str(), StdFile::Read);
    std::string back(30000, 0);
    int got = 0;
    ASSERT_EQ(in.read(back.data(), 7, &got), 0);
    ASSERT_EQ(in.read(back.data() + 7, 29993, &got), 0);
    EXPECT_EQ(got, 29993);
    EXPECT_EQ(back, data);
    EXPECT_EQ(in.setptr(12345), 0);
    char c;
    ASSERT_EQ(in.read(&c, 1), 0);
    EXPECT_EQ(c, data[12345]);
}

TEST(StdFile, TextModeAndPutln) {
    ScratchDir dir;
    std::string path = dir / "t";
    StdFile f(path.c_str(), StdFile::Write | StdFile::Create | StdFile::Text);
    EXPECT_TRUE(f.textmode());
    // In text mode each "\n" is written as "\r\n".
    EXPECT_EQ(f.puts("a\nb\n"), 0);
    EXPECT_EQ(f.putln("c"), 0);  // LF only, whatever the mode
    EXPECT_EQ(f.close(), 0);
    EXPECT_EQ(read_file(path), "a\r\nb\r\nc\n");
}

TEST(StdFile, OpenFlags) {
    ScratchDir dir;
    std::string path = dir.Write("f", "abc");
    {
        StdFile f(path.c_str(), StdFile::Write | StdFile::Append);
        // Append starts the position at the end of the existing three bytes.
        EXPECT_EQ(f.getptr(), 3);
        f.puts("d");
    }
    EXPECT_EQ(read_file(path), "abcd");
    {
        StdFile f(path.c_str(), StdFile::Write);  // truncates
        f.puts("x");
    }
    EXPECT_EQ(read_file(path), "x");

    // Without Create a missing file is not made: the open fails with ENOENT and the handle is -1.
    StdFile missing((dir / "missing").c_str(), StdFile::Write);
    EXPECT_FALSE(missing.isopen());
    EXPECT_EQ(missing.handle(), -1);
    EXPECT_EQ(missing.error(), ENOENT);

    StdFile created((dir / "new").c_str(), StdFile::Read | StdFile::Create);
    EXPECT_TRUE(created.isopen());  // read-only, created when missing
    EXPECT_EQ(created.write("x", 1), EBADF);

    StdFile closeOnExec(path.c_str(), StdFile::Read);
    // Descriptors are close-on-exec unless Inherit is given.
    EXPECT_TRUE(fcntl(closeOnExec.handle(), F_GETFD) & FD_CLOEXEC);
    StdFile inherited(path.c_str(), StdFile::Read | StdFile::Inherit);
    EXPECT_FALSE(fcntl(inherited.handle(), F_GETFD) & FD_CLOEXEC);

    // With umask 0 the created modes are exact: 0664 normally, 0775 with Executable.
    mode_t old = umask(0);
    StdFile plain((dir / "plain").c_str(), StdFile::Write | StdFile::Create);
    StdFile exec((dir / "exec").c_str(), StdFile::Write | StdFile::Create | StdFile::Executable);
    umask(old);
    struct stat st;
    ASSERT_EQ(stat((dir / "plain").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    ASSERT_EQ(stat((dir / "exec").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0775u);
}

TEST(StdFile, ExclusiveCreateNeverOpensWhatExists) {
    ScratchDir dir;
    std::string existing = dir.Write("existing", "keep");
    StdFile f(existing.c_str(), StdFile::Write | StdFile::Exclusive);
    EXPECT_EQ(f.error(), EEXIST);
    EXPECT_EQ(read_file(existing), "keep");

    // A planted symbolic link, even a dangling one, is not followed.
    std::string target = dir / "target";
    ASSERT_EQ(symlink(target.c_str(), (dir / "link").c_str()), 0);
    StdFile viaLink((dir / "link").c_str(), StdFile::Write | StdFile::Exclusive);
    EXPECT_EQ(viaLink.error(), EEXIST);
    // The dangling link's target was not created through it.
    EXPECT_NE(access(target.c_str(), F_OK), 0);

    StdFile fresh((dir / "fresh").c_str(), StdFile::Write | StdFile::Exclusive);
    ASSERT_TRUE(fresh.isopen());
    struct stat st;
    ASSERT_EQ(fstat(fresh.handle(), &st), 0);
    // An exclusively created file is 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StdFile, DescriptorZeroIsAnOpenFile) {
    ScratchDir dir;
    std::string path = dir.Write("zero", "data\n");
    // As in CI, where standard input is closed: descriptor 0 is free and
    // the next open gets it.
    int saved = dup(0);
    // Results are kept in locals and checked only after descriptor 0 is restored, so the file is
    // closed and stdin put back whatever they turn out to be.
    close(0);
    StdFile f(path.c_str(), StdFile::Read);
    int handle = f.handle();
    bool open = f.isopen();
    char line[16];
    int rc = f.gets(line, sizeof line);
    int closeRc = f.close();
    if (saved >= 0) {
        dup2(saved, 0);
        close(saved);
    }
    // Descriptor 0 counts as an open file, not as a missing one.
    EXPECT_EQ(handle, 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(line, "data");
    EXPECT_EQ(closeRc, 0);
}

TEST(StdFile, WriteErrorsAreReportedAndSticky) {
    StdFile full("/dev/full", StdFile::Write);
    ASSERT_TRUE(full.isopen());
    EXPECT_EQ(full.write("abc", 3), 0);  // only buffered so far
    // /dev/full fails every write with ENOSPC, which shows up once the buffer is flushed.
    EXPECT_EQ(full.flush(), ENOSPC);
    EXPECT_EQ(full.error(), ENOSPC);
    EXPECT_EQ(full.write("x", 1), ENOSPC);  // refused until reset
    // A flush with no pending bytes clears the kept error, so writing works again.
    EXPECT_EQ(full.flush(), 0);             // nothing pending: resets
    EXPECT_EQ(full.write("y", 1), 0);
    // The pending "y" fails at close, yet the file ends up closed anyway.
    EXPECT_EQ(full.close(), ENOSPC);  // the pending byte fails at close
    EXPECT_FALSE(full.isopen());
}

TEST(StdFile, FileSizeLimitIsReported) {
    ScratchDir dir;
    std::string path = dir / "limited";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Ignoring SIGXFSZ makes going over the limit an EFBIG error instead of killing the child;
        // the limit is set only in the child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        StdFile f(path.c_str(), StdFile::Write | StdFile::Create);
        std::string block(700, 'b');
        int first = f.write(block.data(), 700);
        int second = f.write(block.data(), 700);
        int closed = f.close();
        // Both writes fit the buffer; the limit strikes when it is written.
        _exit(first == 0 && second == 0 && closed == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(path).size(), 1000u);  // what fitted was written
}

TEST(StdFile, ChangeSizeAndSize) {
    ScratchDir dir;
    std::string path = dir.Write("s", "0123456789");
    StdFile f(path.c_str(), StdFile::Read | StdFile::Write | StdFile::Append);
    char buf[4];
    EXPECT_EQ(f.rewind(), 0);
    // The rewind and a 2-byte read leave the position at 2.
    EXPECT_EQ(f.read(buf, 2), 0);  // read-ahead now holds all ten bytes
    EXPECT_EQ(f.changesize(4), 0);
    EXPECT_EQ(f.size(), 4);
    int got = 0;
    EXPECT_EQ(f.read(buf, 4, &got), 0);
    // Truncating to 4 also drops the buffered bytes past it, so only "23" remains after position
    // 2.
    EXPECT_EQ(std::string(buf, got), "23");  // the cut bytes are gone
    // Growing back to 6 fills the new bytes with zeros.
    EXPECT_EQ(f.changesize(6), 0);
    EXPECT_EQ(f.size(), 6);
    f.close();
    EXPECT_EQ(read_file(path), std::string("0123\0\0", 6));
}

TEST(StdFile, TimeStampsKeepNanoseconds) {
    ScratchDir dir;
    std::string path = dir / "ts";
    StdFile f(path.c_str(), StdFile::Write | StdFile::Create);
    f.puts("pending");
    TimeStamp wanted(1500000000, 123456789);
    // The stamp is set while "pending" is still buffered. The file must end with both the 7 bytes
    // and the exact stamp, nanoseconds included.
    EXPECT_EQ(f.settimestamp(wanted), 0);
    EXPECT_EQ(f.close(), 0);  // nothing left to write that would touch the time
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(st.st_size, 7);

    StdFile g(path.c_str(), StdFile::Read);
    TimeStamp read;
    EXPECT_EQ(g.timestamp(read), 0);
    EXPECT_EQ(read, wanted);
    DOSDATE date;
    DOSTIME time;
    EXPECT_EQ(g.timestamp(date, time), 0);
    DOSDATE wantDate;
    DOSTIME wantTime;
    wanted.ToDos(wantDate, wantTime);
    EXPECT_EQ(date, wantDate);
    EXPECT_EQ(time, wantTime);
}

TEST(StdFile, ClosedFileRefusesWork) {
    StdFile f;
    EXPECT_FALSE(f.isopen());
    char c;
    // An unopened file refuses reads and writes with EBADF, yet closing it succeeds.
    EXPECT_EQ(f.read(&c, 1), EBADF);
    EXPECT_EQ(f.write("x", 1), EBADF);
    EXPECT_EQ(f.close(), 0);
}

}  // namespace
