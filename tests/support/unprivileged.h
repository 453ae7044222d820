// Running a check as an ordinary user.  CI runs as root, for whom every
// file is readable and writable, so permission tests drop to nobody/nogroup
// in a forked child; run as a non-root user they run as that user directly.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Runs check as an unprivileged user and returns its exit code (0 means
// every expectation held; a positive number names the first that failed).
inline int AsUnprivilegedUser(const std::function<int()>& check) {
    if (geteuid() != 0)
        return check();
    pid_t pid = fork();
    if (pid < 0)
        return 100;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(NoGroup, NoGroup, NoGroup) != 0 ||
            setresuid(Nobody, Nobody, Nobody) != 0)
            _exit(101);
        _exit(check());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 102;
    return WEXITSTATUS(status);
}
