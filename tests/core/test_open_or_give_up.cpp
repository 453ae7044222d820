#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/open_or_give_up.h"
#include "support/scratch_dir.h"

namespace {

std::function<int()> OpenForReading(const std::string& path) {
    return [path] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); };
}

TEST(OpenOrGiveUp, AnOpenThatReturnsGivesItsDescriptorOrItsError) {
    ScratchDir dir;
    const std::string path = dir.Write("file", "abc");
    int error = -1;
    const int fd = OpenOrGiveUp(
        OpenForReading(path), [] { return false; }, &error);
    ASSERT_GE(fd, 0);
    char bytes[4] = {};
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 3);
    EXPECT_STREQ(bytes, "abc");
    ::close(fd);

    EXPECT_EQ(OpenOrGiveUp(
                  OpenForReading(dir / "missing"), [] { return false; }, &error),
              -1);
    EXPECT_EQ(error, ENOENT);
}

// Opening a FIFO for reading waits until a writer comes: an open that
// hangs.  The caller gives up and goes on; once the writer comes, the
// helper left behind closes the descriptor it got, which the writer sees
// as a broken pipe.
TEST(OpenOrGiveUp, GivingUpReturnsAtOnceAndTheHelperClosesWhatComesLater) {
    ScratchDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int asked = 0;
    auto helper_done = std::make_shared<EventSem>();
    int error = 0;
    const int fd = OpenOrGiveUp(
        OpenForReading(fifo), [&] { return ++asked == 3; }, &error, 1, helper_done);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, ECANCELED);
    EXPECT_EQ(asked, 3);  // it kept waiting while the answer was no
    EXPECT_FALSE(helper_done->IsTriggered());

    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // lets the helper's open return
    ASSERT_GE(writer, 0);
    ASSERT_EQ(helper_done->WaitFor(qv::WaitForever), 0);
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    EXPECT_EQ(::write(writer, "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    sigaction(SIGPIPE, &old, nullptr);
    ::close(writer);
}

}  // namespace
