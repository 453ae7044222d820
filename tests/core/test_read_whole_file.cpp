/*
 * Checks that ReadWholeFile loads a regular file no larger than its limit and refuses anything
 * else. Oversized files get EFBIG, a missing file gets ENOENT, and FIFOs, directories and links
 * that lead to FIFOs or devices get ErrorNotRegularFile.
 */
#include "core/read_whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "core/oserror.h"
#include "support/scratch_dir.h"

namespace {

// Names ErrorNotRegularFile and gives other codes their strerror text, so a mismatch reads as two
// messages.
std::string error_name(int err) {
    if (err == ErrorNotRegularFile)
        return "ErrorNotRegularFile";
    return std::to_string(err) + " (" + std::strerror(err) + ")";
}

// Each case makes "f" in a fresh directory and reads it with a limit of
// 16 bytes.  None of them may block: a FIFO without a writer is among them.
TEST(ReadWholeFileTest, ReadsOnlyRegularFilesOfSaneSize) {
    struct Case {
        const char* name;
        std::function<int(const std::string& path)> make;  // 0 or errno
        int expected;
        const char* bytes;
    };
    const auto fifo = [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0 ? 0 : errno; };
    // With a limit of 16, 16 bytes load and 17 give EFBIG. The sparse file reports 2^40 bytes
    // while holding none and is refused the same way.
    const Case cases[] = {
        {"regular file", [](const std::string& p) { return write_file(p, "Clock=on\n"), 0; }, 0,
         "Clock=on\n"},
        {"empty file", [](const std::string& p) { return write_file(p, ""), 0; }, 0, ""},
        {"exactly the limit", [](const std::string& p) { return write_file(p, std::string(16, 'x')), 0; }, 0,
         "xxxxxxxxxxxxxxxx"},
        {"one byte over the limit",
         [](const std::string& p) { return write_file(p, std::string(17, 'x')), 0; }, EFBIG, ""},
        {"sparse and huge",
         [](const std::string& p) {
             write_file(p, "");
             return truncate(p.c_str(), 1LL << 40) == 0 ? 0 : errno;
         },
         EFBIG, ""},
        {"missing", [](const std::string&) { return 0; }, ENOENT, ""},
        {"FIFO without a writer", fifo, ErrorNotRegularFile, ""},
        {"link to a FIFO",
         [&](const std::string& p) {
             if (int err = fifo(p + ".fifo"))
                 return err;
             return symlink((p + ".fifo").c_str(), p.c_str()) == 0 ? 0 : errno;
         },
         ErrorNotRegularFile, ""},
        {"link to /dev/zero",
         [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0 ? 0 : errno; },
         ErrorNotRegularFile, ""},
        {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0 ? 0 : errno; },
         ErrorNotRegularFile, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("qv-read-whole");
        ASSERT_TRUE(dir.ok());
        const std::string path = dir / "f";
        const int made = c.make(path);
        ASSERT_EQ(made, 0) << std::strerror(made);
        // The string is preset because a failing read must leave it empty, not holding its earlier
        // contents.
        std::string bytes = "left over";
        EXPECT_EQ(error_name(qv::ReadWholeFile(Westring(path.c_str()), bytes, 16)), error_name(c.expected));
        EXPECT_EQ(bytes, c.bytes);
    }
}

}  // namespace
