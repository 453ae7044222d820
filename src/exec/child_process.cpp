#include "exec/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include "exec/pty.h"
#include "tui/config.h"

namespace {

constexpr int PollMs = 100;
constexpr std::size_t ReadChunk = 1023;
// Output held for its frame is delivered early once it is this long.
constexpr std::size_t MaxPending = 64 * 1024;
// Reads after the shell ended before the run stops regardless.
constexpr int MaxReadsAfterEnd = 256;
// After the shell has ended, what it wrote last may still be on its way
// through the terminal: the run waits this long for more before it ends.
constexpr int DrainMs = 50;

// Async-signal-safe: only system calls.
void reset_signals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            sigaction(sig, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The shell, session leader of a new session whose controlling terminal
// is the slave: opening the slave by name without O_NOCTTY makes it so.
// The child shares the program's memory until it runs the shell (the C
// library's spawn), so a program with a large heap neither copies its page
// tables nor takes a fault on every page it writes afterwards, as it would
// after fork.  0, or the system's error number.
int spawn_on_terminal(const ShellCommand& command, const std::string& slave_path, pid_t& child) {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (const int err = posix_spawnattr_init(&attributes))
        return err;
    if (const int err = posix_spawn_file_actions_init(&actions)) {
        posix_spawnattr_destroy(&attributes);
        return err;
    }
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    int err = posix_spawnattr_setflags(&attributes,
                                       POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (!err)
        err = posix_spawnattr_setsigdefault(&attributes, &all);
    if (!err)
        err = posix_spawnattr_setsigmask(&attributes, &none);
    if (!err)
        err = posix_spawn_file_actions_addopen(&actions, 0, slave_path.c_str(), O_RDWR, 0);
    for (int fd = 1; fd < 3 && !err; ++fd)
        err = posix_spawn_file_actions_adddup2(&actions, 0, fd);
    if (!err)
        err = posix_spawn(&child, command.shell(), &actions, &attributes, command.argv(), command.envp());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return err;
}

int wait_for(pid_t pid, int& status, int options) {
    for (;;) {
        const pid_t r = waitpid(pid, &status, options);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

// The loop of a run: output to the terminal until the shell has ended and
// nothing more is to be read.
class PtyPump {
public:
    PtyPump(pid_t child, int master, ChildTerminal& terminal, Clock& clock)
        : child_(child), master_(master), terminal_(terminal), clock_(clock) {}

    void Run(PtyRun& run) {
        RunUntilEnd(run);
        Deliver();
    }

private:
    void RunUntilEnd(PtyRun& run) {
        for (;;) {
            // Whether the shell has ended is asked once a delivery or a
            // pause, not once a read: a child writing line after line would
            // otherwise cost a system call a line.
            if (!ended_ && child_check_due_ && !CheckChild(run, WNOHANG))
                return;
            child_check_due_ = false;
            pollfd p{master_, POLLIN, 0};
            const int n = poll(&p, 1, PollTimeout());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                child_check_due_ = true;
                if (!pending_.empty()) {
                    Deliver();
                    continue;
                }
                if (ended_ || n < 0)
                    return WaitIfRunning(run);
                continue;
            }
            // A hung-up master still gives what was written before the
            // terminal closed, and then says it is the end.
            if (!ReadOnce())
                return WaitIfRunning(run);
            if (ended_ && ++reads_after_end_ >= MaxReadsAfterEnd)
                return;
        }
    }

    // False when waiting failed.
    bool CheckChild(PtyRun& run, int options) {
        int status = 0;
        const pid_t r = wait_for(child_, status, options);
        if (r == 0)
            return true;
        ended_ = true;
        if (r < 0) {
            run.outcome = PtyRun::WaitFailed;
            run.error = errno;
            return false;
        }
        run.signalled = WIFSIGNALED(status);
        run.status = run.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
        return true;
    }

    void WaitIfRunning(PtyRun& run) {
        Deliver();
        if (!ended_)
            CheckChild(run, 0);
    }

    // Output waiting for its frame wakes the loop when the frame is over.
    int PollTimeout() const {
        const int idle = ended_ ? DrainMs : PollMs;
        if (pending_.empty())
            return idle;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_frame_ - clock_.Now()).count();
        return static_cast<int>(std::clamp<decltype(left)>(left, 0, idle));
    }

    // False at the end of the output.  The terminal may have made the
    // master non-blocking for its keys: nothing to read is not the end.
    bool ReadOnce() {
        char buf[ReadChunk];
        ssize_t n;
        do
            n = read(master_, buf, ReadChunk);
        while (n < 0 && errno == EINTR);
        if (n < 0 && errno == EAGAIN)
            return true;
        if (n <= 0)
            return false;
        pending_.append(buf, static_cast<std::size_t>(n));
        if (pending_.size() >= MaxPending || clock_.Now() >= next_frame_)
            Deliver();
        return true;
    }

    void Deliver() {
        if (pending_.empty())
            return;
        terminal_.Output(pending_.data(), pending_.size());
        pending_.clear();
        next_frame_ = clock_.Now() + TerminalFrame;
        child_check_due_ = true;
    }

    pid_t child_;
    int master_;
    ChildTerminal& terminal_;
    Clock& clock_;
    bool ended_ = false;
    bool child_check_due_ = true;
    int reads_after_end_ = 0;
    std::string pending_;  // read, not yet given to the terminal
    Clock::time_point next_frame_{};
};

}  // namespace

ShellCommand::ShellCommand(const Westring& command, const Environment& env)
    : line_(command.ToUTF8().c_str()), env_(env.Block(config.PathAppend)) {
    const char* shell = env.Get("SHELL");
    shell_ = shell && shell[0] == '/' ? shell : "/bin/sh";
    argv_ = {shell_.c_str(), "-c", line_.c_str(), nullptr};
    // TERM describes the terminal the child gets, whatever ours was.
    env_.strings.erase(std::remove_if(env_.strings.begin(), env_.strings.end(),
                                      [](const std::string& s) { return s.rfind("TERM=", 0) == 0; }),
                       env_.strings.end());
    env_.strings.push_back("TERM=xterm");
    env_.pointers.clear();
    for (std::string& s : env_.strings)
        env_.pointers.push_back(s.data());
    env_.pointers.push_back(nullptr);
}

void ExecProg(const ShellCommand& command) {
    reset_signals();
    execve(command.shell(), command.argv(), command.envp());
    _exit(127);
}

int start_detached(const ShellCommand& command) {
    const pid_t middle = fork();
    if (middle < 0)
        return errno;
    if (middle == 0) {
        setsid();
        const pid_t detached = fork();
        if (detached == 0)
            ExecProg(command);
        _exit(detached < 0 ? 1 : 0);
    }
    int status = 0;
    if (wait_for(middle, status, 0) < 0)
        return errno;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EAGAIN;
}

Clock& SteadyClock() {
    static qv::SystemClock clock;
    return clock;
}

PtyRun run_in_pty(const ShellCommand& command, int cols, int rows, ChildTerminal& terminal, Clock& clock) {
    PtyRun run;
    int master = -1, slave = -1;
    std::string slave_path;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(master, slave, &slave_path, nullptr, &size) != 0) {
        run.outcome = PtyRun::PtyFailed;
        return run;
    }
    // The slave stays open here until the child has it, so the terminal
    // is never hung up in between.
    pid_t child = -1;
    const int spawn_error = spawn_on_terminal(command, slave_path, child);
    close(slave);
    if (spawn_error) {
        close(master);
        run.outcome = PtyRun::ForkFailed;
        run.error = spawn_error;
        return run;
    }
    terminal.Attach(master);
    PtyPump(child, master, terminal, clock).Run(run);
    terminal.Detach();
    close(master);
    return run;
}
