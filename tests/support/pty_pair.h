// A real pseudo-terminal pair for tests: the master side for the code
// under test, the slave side in raw mode for the test to read what reached
// the child and to write what the child prints.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128];
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0)
            return;
        slave_ = open(name, O_RDWR | O_NOCTTY);
        if (slave_ < 0)
            return;
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
    }
    ~PtyPair() {
        CloseMaster();
        if (slave_ >= 0)
            close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    void CloseSlave() {
        if (slave_ >= 0)
            close(slave_);
        slave_ = -1;
    }
    void CloseMaster() {
        if (master_ >= 0)
            close(master_);
        master_ = -1;
    }

    // What reached the other side up to and including `marker` (the test
    // sends the marker last, so everything before it has arrived).  Stops
    // early at end of file, or when nothing comes for 10 s (a hung test).
    std::string ReadSlaveUntil(char marker) { return ReadUntil(slave_, marker); }
    std::string ReadMasterUntil(char marker) { return ReadUntil(master_, marker); }

private:
    static std::string ReadUntil(int fd, char marker) {
        std::string out;
        while (out.find(marker) == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                break;
            char buf[4096];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

    int master_ = -1;
    int slave_ = -1;
};
