// Real programs in a real pseudo-terminal, shown through the emulator.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <string>

#include "console/keysyms.h"
#include "console/terminal_fixture.h"
#include "support/pty_pair.h"
#include "support/scratch_dir.h"

namespace {

// Runs a real executable as the child of the fixture's pseudo-terminal and feeds everything the
// child writes into the emulator under test.
class TerminalProgramTest : public TerminalTest {
protected:
    // Kills and reaps a child that a failed test left running, so it does not outlive the test.
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        TerminalTest::TearDown();
    }

    // Starts argv in the pseudo-terminal as a session leader with the
    // terminal as its controlling one, an 80 x 25 window and TERM=xterm.
    void Start(const std::vector<std::string>& argv, const std::string& home) {
        // Cooked-mode settings: ICRNL turns the Return key's CR into LF, ONLCR gives CR LF on
        // output, and VERASE 8 matches the byte the Backspace key sends.
        termios tty{};
        tty.c_iflag = ICRNL | IXON | IUTF8;
        tty.c_oflag = OPOST | ONLCR;
        tty.c_cflag = CS8 | CREAD;
        tty.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
        tty.c_cc[VINTR] = 3;
        tty.c_cc[VEOF] = 4;
        tty.c_cc[VERASE] = 8;
        tty.c_cc[VKILL] = 21;
        tty.c_cc[VMIN] = 1;
        cfsetspeed(&tty, B38400);
        tcsetattr(pty.slave(), TCSANOW, &tty);
        // The window size matches the 80 x 25 screen, so full-screen programs lay themselves out
        // to fit it.
        winsize size{25, 80, 0, 0};
        ioctl(pty.master(), TIOCSWINSZ, &size);

        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const std::string home_var = "HOME=" + home;
        char* env[] = {const_cast<char*>("TERM=xterm"),         const_cast<char*>("LANG=C.UTF-8"),
                       const_cast<char*>("LESSHISTFILE=-"),     const_cast<char*>(home_var.c_str()),
                       const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        child_ = fork();
        if (child_ == 0) {
            // setsid must come first: TIOCSCTTY only gives a controlling terminal to a session
            // leader that has none.
            setsid();
            ioctl(pty.slave(), TIOCSCTTY, 0);
            dup2(pty.slave(), 0);
            dup2(pty.slave(), 1);
            dup2(pty.slave(), 2);
            execve(args[0], args.data(), env);
            _exit(127);
        }
        // The parent closes its copy of the slave. Once the child exits, no process has the slave
        // open, so reads on the master fail and ShowUntil can stop.
        pty.CloseSlave();
        Attach(0x07, pty.master());
    }

    // Shows the child's output until `done` holds for the screen; false
    // when the child ended or went quiet for 10 s first.
    bool ShowUntil(const std::function<bool()>& done) {
        while (!done()) {
            pollfd p{pty.master(), POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                return false;
            char buf[4096];
            ssize_t n = read(pty.master(), buf, sizeof buf);
            // A result of 0 or an error means the slave side has gone, which usually means the
            // child ended.
            if (n <= 0)
                return false;
            Feed(std::string(buf, static_cast<std::size_t>(n)));
        }
        return true;
    }
    // Shows the output up to the child's end and reaps it.
    int ShowToEnd() {
        ShowUntil([] { return false; });
        int status = 0;
        waitpid(child_, &status, 0);
        // Resetting child_ keeps TearDown from signalling a process that has already been reaped.
        child_ = -1;
        return status;
    }

    PtyPair pty;
    pid_t child_ = -1;
};

TEST_F(TerminalProgramTest, LessPagesAndRestoresTheScreen) {
    ASSERT_TRUE(pty.ok());
    ScratchDir dir;
    const std::string file = dir.path() + "/lines.txt";
    {
        std::ofstream out(file);
        for (int i = 1; i <= 100; ++i)
            out << "line " << i << "\n";
    }
    // Fills the screen with attribute 0x1B so the test can check that less hands the original
    // screen back when it quits.
    for (int y = 0; y < 25; ++y)
        con->PutStringAt(0, y, (L"panel row " + std::to_wstring(y)).c_str(), 0x1B);
    con->SetCursorPos(0, 23);

    Start({"/usr/bin/less", file}, dir.path());
    ASSERT_TRUE(ShowUntil([&] { return Line(0) == L"line 1" && Line(23) == L"line 24"; }));
    EXPECT_TRUE(Terminal().AlternateScreen());

    display.Key(' ');
    ASSERT_TRUE(ShowUntil([&] { return Line(0) == L"line 25"; }));
    EXPECT_EQ(Line(23), L"line 48");

    // Back one line: the screen scrolls down from the top.
    display.Key(xk::Up);
    ASSERT_TRUE(ShowUntil([&] { return Line(0) == L"line 24"; }));
    EXPECT_EQ(Line(1), L"line 25");
    EXPECT_EQ(Line(23), L"line 47");

    display.Key('q');
    // Quitting leaves the alternate screen, and both the panel text and its attribute must come
    // back.
    EXPECT_EQ(ShowToEnd(), 0);
    EXPECT_FALSE(Terminal().AlternateScreen());
    EXPECT_EQ(Line(0), L"panel row 0");
    EXPECT_EQ(Line(22), L"panel row 22");
    EXPECT_EQ(display.AttrAt(0, 0), 0x1B);
}

TEST_F(TerminalProgramTest, ShellEchoesTypedLinesAndRunsThem) {
    ASSERT_TRUE(pty.ok());
    ScratchDir dir;
    Start({"/bin/sh"}, dir.path());
    auto row_with = [&](const std::wstring& text) {
        for (int y = 0; y < 25; ++y)
            if (Line(y).find(text) != std::wstring::npos)
                return y;
        return -1;
    };
    // Waits for the shell's prompt, which is $ or # depending on the user.
    ASSERT_TRUE(ShowUntil([&] { return row_with(L"$") >= 0 || row_with(L"#") >= 0; }));
    // In the shell the backslash quotes the x, so the command prints "hix". The wait that follows
    // matches the echoed command line, not the output.
    display.Type(L"echo hi\\x");
    ASSERT_TRUE(ShowUntil([&] { return row_with(L"echo hi\\x") >= 0; }));
    display.Key(xk::Return);
    ASSERT_TRUE(ShowUntil([&] { return row_with(L"hix") >= 0; }));
    EXPECT_EQ(Line(row_with(L"hix")), L"hix");

    display.Type(L"exit 3");
    display.Key(xk::BackSpace);  // VERASE is ^H
    display.Key('4');
    display.Key(xk::Return);
    // The backspace erased the 3, so the shell runs "exit 4".
    EXPECT_EQ(WEXITSTATUS(ShowToEnd()), 4);
    EXPECT_GE(row_with(L"exit 4"), 0);
}

}  // namespace
