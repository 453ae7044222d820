#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/keys.h"
#include "console/keysyms.h"
#include "console/terminal_fixture.h"
#include "support/pty_pair.h"

using qv::AltMask;
using qv::ControlMask;
using qv::ShiftMask;

namespace {

// A key as the toolkit delivers it against the bytes the child reads, in
// normal and in application cursor mode.
struct KeyCase {
    const char* name;
    unsigned keyval;
    unsigned state;
    std::string normal;
    std::string application;
};

const KeyCase key_cases[] = {
    {"Up", xk::Up, 0, "\x1b[A", "\x1bOA"},
    {"Down", xk::Down, 0, "\x1b[B", "\x1bOB"},
    {"Right", xk::Right, 0, "\x1b[C", "\x1bOC"},
    {"Left", xk::Left, 0, "\x1b[D", "\x1bOD"},
    {"Home", xk::Home, 0, "\x1b[H", "\x1bOH"},
    {"End", xk::End, 0, "\x1b[F", "\x1bOF"},
    {"keypad Up", xk::KP_Up, 0, "\x1b[A", "\x1bOA"},
    {"F1", xk::F1, 0, "\x1bOP", "\x1bOP"},
    {"F4", xk::F1 + 3, 0, "\x1bOS", "\x1bOS"},
    {"F5", xk::F1 + 4, 0, "\x1b[15~", "\x1b[15~"},
    {"F10", xk::F1 + 9, 0, "\x1b[21~", "\x1b[21~"},
    {"F11", xk::F1 + 10, 0, "\x1b[23~", "\x1b[23~"},
    {"F12", xk::F1 + 11, 0, "\x1b[24~", "\x1b[24~"},
    {"PgUp", xk::Prior, 0, "\x1b[5~", "\x1b[5~"},
    {"PgDn", xk::Next, 0, "\x1b[6~", "\x1b[6~"},
    {"Ins", xk::Insert, 0, "\x1b[2~", "\x1b[2~"},
    {"Del", xk::Delete, 0, "\x1b[3~", "\x1b[3~"},
    {"Ctrl-PgUp", xk::Prior, ControlMask, "\x1b[5;5~", "\x1b[5;5~"},
    {"Ctrl-PgDn", xk::Next, ControlMask, "\x1b[6;5~", "\x1b[6;5~"},
    {"Backspace", xk::BackSpace, 0, "\x08", "\x08"},
    {"Ctrl-Backspace", xk::BackSpace, ControlMask, "\x7f", "\x7f"},
    {"Enter", xk::Return, 0, "\r", "\r"},
    {"keypad Enter", xk::KP_Enter, 0, "\r", "\r"},
    {"Ctrl-Enter", xk::Return, ControlMask, "\n", "\n"},
    {"Tab", xk::Tab, 0, "\t", "\t"},
    {"Shift-Tab", xk::ISO_Left_Tab, ShiftMask, "\x1b[Z", "\x1b[Z"},
    {"Esc", xk::Escape, 0, "\x1b", "\x1b"},
    {"Ctrl-C", 'c', ControlMask, "\x03", "\x03"},
    {"Ctrl-D", 'd', ControlMask, "\x04", "\x04"},
    {"Ctrl-I", 'i', ControlMask, "\t", "\t"},
    {"Ctrl-M", 'm', ControlMask, "\r", "\r"},
    {"Ctrl-Shift-C", 'C', ControlMask | ShiftMask, "\x03", "\x03"},
    {"a letter", 'a', 0, "a", "a"},
    {"a Latin-1 letter as UTF-8", 0xE9, 0, "\xC3\xA9", "\xC3\xA9"},
    {"a character beyond Latin-1 as UTF-8", xk::UnicodeFlag | 0x20AC, 0, "\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"grey plus", xk::KP_Add, 0, "+", "+"},
    {"grey minus", xk::KP_Subtract, 0, "-", "-"},
    {"a key without bytes", xk::F1, AltMask, "", ""},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public TerminalTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The bytes the child reads for the key: a full stop follows it, so
    // whatever the key sent has arrived once the full stop has.
    std::string SendKey(const KeyCase& key) {
        display.Key(key.keyval, key.state);
        display.Key('.');
        std::string got = pty.ReadSlaveUntil('.');
        if (!got.empty() && got.back() == '.')
            got.pop_back();
        return got;
    }

    PtyPair pty;
};

TEST_P(KeyTable, ReachesTheChild) {
    ASSERT_TRUE(pty.ok());
    Attach(0x07, pty.master());
    EXPECT_EQ(SendKey(GetParam()), GetParam().normal);
    Feed("\x1b[?1h");
    EXPECT_TRUE(Terminal().ApplicationCursor());
    EXPECT_EQ(SendKey(GetParam()), GetParam().application);
    Feed("\x1b[?1l");
    EXPECT_EQ(SendKey(GetParam()), GetParam().normal);
    EXPECT_EQ(con->GetEventQueueLen(), 0);  // nothing went to the program
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::ValuesIn(key_cases), CaseName<KeyCase>);

class PtyTest : public TerminalTest {
protected:
    PtyPair pty;
};

// Once EndPty returns, keys are the program's again and nothing more is
// written to the descriptor, so its owner may close it.
TEST_F(PtyTest, EndPtyGivesTheKeysBackBeforeTheDescriptorCloses) {
    ASSERT_TRUE(pty.ok());
    Attach(0x07, pty.master());
    display.Key('x');
    con->EndPty();
    EXPECT_EQ(pty.ReadSlaveUntil('x'), "x");
    pty.CloseMaster();
    display.Key(xk::Up);
    CConsole::TEvent ev;
    ASSERT_TRUE(con->GetEvent(ev, 0));
    EXPECT_EQ(ev.key, kbUp);
    EXPECT_EQ(con->Terminal(), nullptr);
}

// A second SetPty replaces the first emulator: keys go to the new
// descriptor only.
TEST_F(PtyTest, SetPtyReplacesTheEmulator) {
    PtyPair second;
    ASSERT_TRUE(pty.ok() && second.ok());
    Attach(0x07, pty.master());
    con->SetPty(second.master());
    display.Key('y');
    display.Key('.');
    EXPECT_EQ(second.ReadSlaveUntil('.'), "y.");
    con->SetPty(pty.master());
    display.Key('.');
    EXPECT_EQ(pty.ReadSlaveUntil('.'), ".");
}

// What a real shell prints in the pseudo-terminal reaches the screen, with
// the line discipline's CR LF.
TEST_F(PtyTest, OutputOfARealShell) {
    ASSERT_TRUE(pty.ok());
    Attach(0x07, pty.master());
    termios tty{};
    tcgetattr(pty.slave(), &tty);
    tty.c_oflag |= OPOST | ONLCR;
    tcsetattr(pty.slave(), TCSANOW, &tty);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pty.slave(), 1);
        execl("/bin/sh", "sh", "-c", "printf 'abc\\ndef\\n\\033[31mred\\033[0m.'",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    Feed(pty.ReadMasterUntil('.'));
    EXPECT_EQ(Line(0), L"abc");
    EXPECT_EQ(Line(1), L"def");
    EXPECT_EQ(Line(2), L"red.");
    EXPECT_EQ(display.AttrAt(0, 2), 0x04);
    EXPECT_EQ(display.AttrAt(3, 2), 0x07);
}

// Fills the input buffer of the terminal's slave side through the master:
// writes until the kernel takes no more, and again whenever it has moved
// data on and made room.  The number of bytes written.
std::size_t FillInput(int master, char filler) {
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, filler);
    std::size_t queued = 0;
    for (;;) {
        const ssize_t n = write(master, block.data(), block.size());
        if (n > 0) {
            queued += static_cast<std::size_t>(n);
            continue;
        }
        pollfd p{master, POLLOUT, 0};
        if (poll(&p, 1, 200) <= 0)
            break;
    }
    fcntl(master, F_SETFL, flags);
    return queued;
}

// A child that reads no input fills the terminal's input buffer; a key
// typed then is dropped instead of stopping the display's thread, and keys
// reach the child again once it reads.
TEST_F(PtyTest, KeysNeverWaitForAChildThatReadsNothing) {
    ASSERT_TRUE(pty.ok());
    const std::size_t queued = FillInput(pty.master(), 'f');
    Attach(0x07, pty.master());

    display.Key('x');

    std::string read_back;
    while (read_back.size() < queued) {
        pollfd p{pty.slave(), POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 10000), 0);
        char buf[4096];
        const ssize_t n = read(pty.slave(), buf, sizeof buf);
        ASSERT_GT(n, 0);
        read_back.append(buf, static_cast<std::size_t>(n));
    }
    display.Key('y');
    display.Key('.');
    read_back += pty.ReadSlaveUntil('.');
    EXPECT_EQ(read_back, std::string(queued, 'f') + "y.");
}

}  // namespace
