// Real programs in a real pseudo-terminal, shown through the emulator.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/keysyms.h"
#include "console/terminal_fixture.h"
#include "core/westring.h"
#include "support/pty_pair.h"
#include "support/scratch_dir.h"

namespace {

class TerminalProgramTest : public TerminalTest {
protected:
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        TerminalTest::TearDown();
    }

    // Starts argv in the pseudo-terminal as a session leader with the
    // terminal as its controlling one, an 80 x 25 window and TERM=xterm.
    // The child starts in cwd when one is given.
    void Start(const std::vector<std::string>& argv, const std::string& home, const std::string& cwd = "") {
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
            setsid();
            ioctl(pty.slave(), TIOCSCTTY, 0);
            if (!cwd.empty() && chdir(cwd.c_str()) != 0)
                _exit(126);
            dup2(pty.slave(), 0);
            dup2(pty.slave(), 1);
            dup2(pty.slave(), 2);
            execve(args[0], args.data(), env);
            _exit(127);
        }
        pty.CloseSlave();
        Attach(0x07, pty.master());
    }

    // Shows the child's output until `done` holds for the screen; false
    // when the child ended or went quiet for quiet_ms first.
    bool ShowUntil(const std::function<bool()>& done, int quiet_ms = 10000) {
        while (!done()) {
            pollfd p{pty.master(), POLLIN, 0};
            if (poll(&p, 1, quiet_ms) <= 0)
                return false;
            char buf[4096];
            ssize_t n = read(pty.master(), buf, sizeof buf);
            if (n <= 0)
                return false;
            Feed(std::string(buf, static_cast<std::size_t>(n)));
        }
        return true;
    }
    // Shows the output until the child waits for input: blocked reading
    // or polling.  Keys typed earlier could reach a line discipline it has
    // not set up yet, or be flushed by it.  False when it went quiet for
    // 10 s without waiting for input.
    bool ShowUntilReading() {
        for (int quiet = 0; quiet < 1000; ++quiet) {
            pollfd p{pty.master(), POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[4096];
                const ssize_t n = read(pty.master(), buf, sizeof buf);
                if (n <= 0)
                    return false;
                Feed(std::string(buf, static_cast<std::size_t>(n)));
                quiet = 0;
            } else if (ChildWaitsForInput()) {
                return true;
            }
        }
        return false;
    }
    bool ChildWaitsForInput() const {
        std::ifstream in("/proc/" + std::to_string(child_) + "/syscall");
        long call = -1;
        if (!(in >> call))
            return false;
        for (long waiting : {long{SYS_read}, long{SYS_pselect6}, long{SYS_ppoll}})
            if (call == waiting)
                return true;
#ifdef SYS_poll
        if (call == SYS_poll || call == SYS_select)
            return true;
#endif
        return false;
    }

    // Shows the output up to the child's end and reaps it.
    int ShowToEnd() {
        ShowUntil([] { return false; });
        int status = 0;
        waitpid(child_, &status, 0);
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
    ASSERT_TRUE(ShowUntil([&] { return row_with(L"$") >= 0 || row_with(L"#") >= 0; }));
    display.Type(L"echo hi\\x");
    ASSERT_TRUE(ShowUntil([&] { return row_with(L"echo hi\\x") >= 0; }));
    display.Key(xk::Return);
    ASSERT_TRUE(ShowUntil([&] { return row_with(L"hix") >= 0; }));
    EXPECT_EQ(Line(row_with(L"hix")), L"hix");

    display.Type(L"exit 3");
    display.Key(xk::BackSpace);  // VERASE is ^H
    display.Key('4');
    display.Key(xk::Return);
    EXPECT_EQ(WEXITSTATUS(ShowToEnd()), 4);
    EXPECT_GE(row_with(L"exit 4"), 0);
}

// ---- Screens of programs against the screens xterm showed for the same
// keys (tests/data/terminal_screens, made by scripts/xterm-screens).

const std::string ScreensDir = std::string(QV_TEST_DATA_DIR) + "/terminal_screens";

// One line of a session file: a program to run, keys to type, the answer
// to a device query (which xterm sends by itself and this terminal does
// not, so the test types it), or a screen to compare.
struct SessionStep {
    std::string verb;
    std::vector<std::string> words;
};

std::vector<SessionStep> ReadSession(const std::string& name) {
    std::vector<SessionStep> steps;
    std::ifstream in(ScreensDir + "/" + name + ".session");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        SessionStep step;
        if (!(words >> step.verb) || step.verb[0] == '#')
            continue;
        for (std::string w; words >> w;)
            step.words.push_back(w);
        steps.push_back(step);
    }
    return steps;
}

// An X keysym name as xdotool takes it.
unsigned Keysym(const std::string& name) {
    static const std::map<std::string, unsigned> named = {
        {"Return", xk::Return}, {"space", ' '},     {"Escape", xk::Escape}, {"BackSpace", xk::BackSpace},
        {"Up", xk::Up},         {"Down", xk::Down}, {"Left", xk::Left},     {"Right", xk::Right},
        {"Prior", xk::Prior},   {"Next", xk::Next}, {"Home", xk::Home},     {"End", xk::End},
        {"slash", '/'},         {"minus", '-'},     {"greater", '>'},       {"less", '<'},
    };
    if (name.size() == 1)
        return static_cast<unsigned char>(name[0]);
    const auto it = named.find(name);
    return it == named.end() ? 0 : it->second;
}

std::vector<std::wstring> ReadLines(const std::string& path) {
    std::vector<std::wstring> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        Westring w;
        w.FromUTF8(line.c_str());
        lines.push_back(w.c_str());
    }
    return lines;
}

// The screen xterm showed: 25 rows, trailing blanks removed.
std::vector<std::wstring> ExpectedScreen(const std::string& screen) {
    std::vector<std::wstring> rows = ReadLines(ScreensDir + "/" + screen + ".txt");
    rows.resize(25);
    return rows;
}

bool Installed(const std::string& program, std::string& path) {
    for (const char* dir : {"/usr/bin/", "/bin/"}) {
        path = dir + program;
        if (access(path.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

class ProgramScreens : public TerminalProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The rows as one text, so that a failure shows both screens whole.
    static std::wstring Joined(const std::vector<std::wstring>& rows) {
        std::wstring text;
        for (const std::wstring& row : rows)
            text += row + L"\n";
        return text;
    }
    std::vector<std::wstring> Shown() {
        std::vector<std::wstring> rows;
        for (int y = 0; y < 25; ++y)
            rows.push_back(Line(y));
        return rows;
    }
};

TEST_P(ProgramScreens, MatchXterm) {
    ASSERT_TRUE(pty.ok());
    const std::vector<SessionStep> steps = ReadSession(GetParam());
    ASSERT_FALSE(steps.empty());
    ASSERT_EQ(steps[0].verb, "run");
    std::vector<std::string> argv = steps[0].words;
    if (!Installed(argv[0], argv[0]))
        GTEST_SKIP() << steps[0].words[0] << " is not installed (scripts/install-deps installs it)";
    ScratchDir home;
    con->SetCursorPos(0, 0);
    Start(argv, home.path(), ScreensDir);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const SessionStep& step = steps[i];
        if (step.verb == "key" || step.verb == "reply") {
            ASSERT_TRUE(ShowUntilReading()) << "before the keys of step " << i;
            for (const std::string& key : step.words) {
                ASSERT_NE(Keysym(key), 0u) << key;
                display.Key(Keysym(key));
            }
            continue;
        }
        ASSERT_EQ(step.verb, "screen");
        const std::string& name = step.words.at(0);
        const std::vector<std::wstring> expected = ExpectedScreen(name);
        ShowUntil([&] { return Shown() == expected; }, 3000);
        EXPECT_EQ(Joined(Shown()), Joined(expected)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, ProgramScreens, ::testing::Values("vttest", "less"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
