/*
 * Opens a pseudo-terminal pair in fixed steps: open the master, grant, unlock, find and open the
 * slave, then set its attributes and window size. Each failing step goes through fail, which
 * closes whatever is already open.
 */
#include "exec/pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr cc_t BackspaceByte = 0x08;

// Prints the message with strerror(err) and closes the given descriptors. It returns -1 so that
// callers can return its result directly.
int fail(const char* format, int err, int fd1, int fd2 = -1) {
    std::fprintf(stderr, format, std::strerror(err));
    if (fd1 >= 0)
        close(fd1);
    if (fd2 >= 0)
        close(fd2);
    return -1;
}

}  // namespace

int openpty(int& master, int& slave, std::string* name, const termios* settings, const winsize* size) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return fail("open(/dev/ptmx) failed: %s\n", errno, -1);
    if (grantpt(master) != 0)
        return fail("grantpt() failed: %s\n", errno, master);
    if (unlockpt(master) != 0)
        return fail("unlockpt() failed: %s\n", errno, master);
    char path[128];
    // ptsname_r returns its error number instead of setting errno, so that value is passed on.
    if (const int err = ptsname_r(master, path, sizeof path))
        return fail("open(slavename) failed: %s\n", err, master);
    slave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        return fail("open(slavename) failed: %s\n", errno, master);
    termios t;
    // Given settings are used as they are. Otherwise the slave's current attributes are read and
    // only VERASE and IUTF8 are changed.
    if (settings) {
        t = *settings;
    } else if (tcgetattr(slave, &t) == 0) {
        t.c_cc[VERASE] = BackspaceByte;
        t.c_iflag |= IUTF8;
    } else {
        return fail("open(slavename) failed: %s\n", errno, master, slave);
    }
    if (tcsetattr(slave, TCSANOW, &t) != 0)
        return fail("open(slavename) failed: %s\n", errno, master, slave);
    if (size && ioctl(slave, TIOCSWINSZ, size) != 0)
        return fail("open(slavename) failed: %s\n", errno, master, slave);
    if (name)
        *name = path;
    return 0;
}
