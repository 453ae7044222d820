// Running part of a test in a forked child: for what must not touch the
// test process itself (resource limits, another user id, a private mount
// namespace) or may kill it.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

// How the child ended and what it said.
struct ChildOutcome {
    bool exited = false;  // false: killed by term_signal
    int term_signal = 0;
    // The text the body returned: empty when all went well, "skip: ..."
    // when the test cannot run here, else what went wrong.
    std::string text;

    bool ok() const { return exited && text.empty(); }
    bool skipped() const { return text.rfind("skip: ", 0) == 0; }
    std::string describe() const {
        if (!exited)
            return "the child was killed by signal " + std::to_string(term_signal);
        return text;
    }
};

// Runs body in a child process and returns its outcome; the body's text
// comes back through a pipe.
inline ChildOutcome run_in_child(const std::function<std::string()>& body) {
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0) {
        outcome.text = "pipe failed";
        return outcome;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string text = body();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        outcome.text = "fork failed";
        return outcome;
    }
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        outcome.text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exited = WIFEXITED(status);
    outcome.term_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// The unprivileged account tests switch to.
constexpr uid_t NobodyUid = 65534;
constexpr gid_t NobodyGid = 65534;

// In a child: become nobody for good.  Empty on success, else the reason
// for skipping.
inline std::string become_nobody() {
    if (geteuid() != 0)
        return "skip: only root can switch to an unprivileged user (running as uid " +
               std::to_string(geteuid()) + ")";
    if (setgroups(0, nullptr) != 0 || setresgid(NobodyGid, NobodyGid, NobodyGid) != 0 ||
        setresuid(NobodyUid, NobodyUid, NobodyUid) != 0)
        return "skip: cannot switch to uid " + std::to_string(NobodyUid);
    return "";
}

// Checks an outcome inside a test: skips with the child's reason, fails
// with its complaint.
#define EXPECT_CHILD_OK(outcome)                                       \
    do {                                                               \
        const ChildOutcome& child_outcome_ = (outcome);                \
        if (child_outcome_.exited && child_outcome_.skipped())         \
            GTEST_SKIP() << child_outcome_.text.substr(6);             \
        EXPECT_TRUE(child_outcome_.ok()) << child_outcome_.describe(); \
    } while (0)
