// Children in a real pseudo-terminal and detached ones, through the
// user's shell (/bin/sh here).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/clock.h"
#include "exec/child_process.h"
#include "exec/environment.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/config.h"

namespace {

class RecordingTerminal : public ChildTerminal {
public:
    void Attach(int fd) override { master = fd; }
    void Output(const char* data, std::size_t n) override {
        EXPECT_FALSE(detached);
        text.append(data, n);
        if (!cue.empty() && text.find(cue) != std::string::npos) {
            cue.clear();
            EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        }
    }
    void Detach() override { detached = true; }

    int master = -1;
    bool detached = false;
    std::string text;
    // Typed once the output holds cue.
    std::string cue, keys;
};

class ChildProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::set_default_config(config);
        SessionEnv.Clear();
        SessionEnv.Set("SHELL", "/bin/sh");
    }
    void TearDown() override { SessionEnv.Clear(); }

    PtyRun run(const std::string& command, int cols = 80, int rows = 25, const std::string& cue = "",
               const std::string& keys = "", Clock& clock = SteadyClock()) {
        terminal = RecordingTerminal();
        terminal.cue = cue;
        terminal.keys = keys;
        ShellCommand prepared(Westring(command.c_str()));
        return run_in_pty(prepared, cols, rows, terminal, clock);
    }

    RecordingTerminal terminal;
};

// The terminal turns "\n" into "\r\n".
std::string lines(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

TEST_F(ChildProcessTest, OutputAndExitStatusComeBack) {
    PtyRun r = run("printf 'a\\tb\\n'; exit 3");
    EXPECT_EQ(r.outcome, PtyRun::Ended);
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(lines(terminal.text), "a\tb\n");
    EXPECT_GE(terminal.master, 0);
    EXPECT_TRUE(terminal.detached);

    r = run("kill -TERM $$");
    EXPECT_TRUE(r.signalled);
    EXPECT_EQ(r.status, SIGTERM);

    r = run("no-such-command-qv");
    EXPECT_EQ(r.status, 127);
}

TEST_F(ChildProcessTest, TheChildHasATerminalOfItsOwn) {
    SessionEnv.Set("QV_SESSION_VAR", "from set");
    setenv("TERM", "dumb", 1);
    PtyRun r =
        run("test -t 0 && test -t 1 && test -t 2 && echo tty; stty size; echo \"$TERM|$QV_SESSION_VAR\";"
            " stty -a | grep -o 'erase = ^H'; ps -o sid= -p $$ | tr -d ' '; echo $$",
            100, 30);
    EXPECT_EQ(r.status, 0);
    const std::string out = lines(terminal.text);
    EXPECT_NE(out.find("tty\n30 100\nxterm|from set\nerase = ^H\n"), std::string::npos) << out;
    // The shell leads a session of its own: its session id is its pid.
    const std::size_t sid_at = out.find("^H\n") + 3;
    const std::size_t pid_at = out.find('\n', sid_at) + 1;
    EXPECT_EQ(out.substr(sid_at, pid_at - sid_at), out.substr(pid_at)) << out;
}

// Ctrl-C typed in the terminal interrupts the child only when the
// terminal is its controlling terminal and the child its foreground.
TEST_F(ChildProcessTest, CtrlCInTheTerminalInterruptsTheChild) {
    PtyRun r = run("echo ready; read answer; echo read-returned", 80, 25, "ready", "\x03\n");
    EXPECT_EQ(r.outcome, PtyRun::Ended);
    EXPECT_TRUE(r.signalled) << terminal.text;
    EXPECT_EQ(r.status, SIGINT);
    EXPECT_EQ(lines(terminal.text).find("read-returned"), std::string::npos);
}

// Time stands still, so after the first chunk the frame never ends: what
// follows reaches the terminal only when the child pauses or ends, and
// must all arrive, in order, before the terminal is detached.
TEST_F(ChildProcessTest, OutputHeldForItsFrameArrivesWholeAndInOrder) {
    qv::ManualClock frozen;
    std::string expected;
    for (int i = 1; i <= 3000; ++i)
        expected += std::to_string(i) + "\n";
    PtyRun r = run("seq 1 3000", 80, 25, "", "", frozen);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(lines(terminal.text) == expected) << terminal.text.size() << " bytes";
    EXPECT_TRUE(terminal.detached);
}

// A question that arrives within a frame must still show while the child
// waits for its answer (the guard ends a child that never sees one).
TEST_F(ChildProcessTest, AQuestionHeldForItsFrameShowsWhileTheChildWaits) {
    qv::ManualClock frozen;
    PtyRun r =
        run("seq 1 50; printf 'Overwrite? '; answer=$(timeout --foreground 10 head -n 1); echo "
            "\"answer=$answer\"",
            80, 25, "Overwrite? ", "y\n", frozen);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(lines(terminal.text).find("answer=y\n"), std::string::npos) << terminal.text;
}

TEST_F(ChildProcessTest, StdioBlocksAndSignalsStartFresh) {
    // What the program itself ignores or blocks must not reach the child.
    signal(SIGPIPE, SIG_IGN);
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &block, nullptr);
    PtyRun r =
        run("grep -E '^(SigIgn|SigBlk)' /proc/self/status; for fd in 0 1 2; do"
            " grep '^flags' /proc/self/fdinfo/$fd; done");
    pthread_sigmask(SIG_UNBLOCK, &block, nullptr);
    signal(SIGPIPE, SIG_DFL);
    EXPECT_EQ(r.status, 0);
    const std::string out = lines(terminal.text);
    // The C library keeps the signals between 31 and SIGRTMIN for itself:
    // no program can set them, and what its parent left there is no
    // disposition of ours.
    std::uint64_t settable = ~std::uint64_t(0);
    for (int sig = 32; sig < SIGRTMIN; ++sig)
        settable &= ~(std::uint64_t(1) << (sig - 1));
    for (const char* field : {"SigBlk:\t", "SigIgn:\t"}) {
        const std::size_t at = out.find(field);
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(std::strtoull(out.c_str() + at + 8, nullptr, 16) & settable, 0u) << field << out;
    }
    int flag_lines = 0;
    for (std::size_t at = out.find("flags:"); at != std::string::npos; at = out.find("flags:", at + 1)) {
        const long flags = std::strtol(out.c_str() + at + 6, nullptr, 8);
        EXPECT_EQ(flags & O_NONBLOCK, 0) << out;
        ++flag_lines;
    }
    EXPECT_EQ(flag_lines, 3);
}

TEST_F(ChildProcessTest, AProgramLeftHoldingTheTerminalDoesNotHoldTheRun) {
    ScratchDir dir("qv-exec-pty");
    const std::string pid_file = dir / "pid";
    for (const char* body : {"exec sleep 1000", "while :; do echo x; done"}) {
        const std::string command =
            std::string("(trap '' HUP; ") + body + ") & echo $! > '" + pid_file + "'; echo started";
        PtyRun r = run(command);
        EXPECT_EQ(r.outcome, PtyRun::Ended);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(lines(terminal.text).find("started\n"), std::string::npos);
        const pid_t left = static_cast<pid_t>(std::atol(read_file(pid_file).c_str()));
        ASSERT_GT(left, 0);
        kill(left, SIGKILL);
    }
}

TEST_F(ChildProcessTest, ADetachedProgramIsNoChildOfOurs) {
    ScratchDir dir("qv-exec-detached");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ShellCommand command(Westring(("echo \"$TERM\" > '" + fifo + "'").c_str()));
    ASSERT_EQ(start_detached(command), 0);
    EXPECT_EQ(read_file(fifo), "xterm\n");  // blocks until the program writes
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
