// Starting the user's shell on a command line: detached, or in a
// pseudo-terminal whose output goes to a terminal and whose end is waited
// for.  Everything the child needs is built before it starts, so the child
// only makes system calls before exec.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "console/clock.h"
#include "core/westring.h"
#include "exec/environment.h"

// `$SHELL -c command` (the shell from the environment chain; /bin/sh when
// it names no absolute path), with the flattened environment chain, PATH
// extended by `PathAppend` and TERM set to "xterm".
class ShellCommand {
public:
    explicit ShellCommand(const Westring& command, const Environment& env = SessionEnv);
    ShellCommand(const ShellCommand&) = delete;
    ShellCommand& operator=(const ShellCommand&) = delete;

    const char* shell() const { return shell_.c_str(); }
    char* const* argv() const { return const_cast<char* const*>(argv_.data()); }
    char* const* envp() const { return env_.pointers.data(); }

private:
    std::string shell_;
    std::string line_;
    std::vector<const char*> argv_;
    EnvironmentBlock env_;
};

// In a child: every signal back to its default disposition, none blocked,
// then the shell; exits with 127 when the shell cannot be run.
[[noreturn]] void ExecProg(const ShellCommand& command);

// Starts the command apart from the program (a double fork: the program
// keeps no child to reap).  0, or the system's error number.
int start_detached(const ShellCommand& command);

// Where a child's terminal output goes while it runs.  Attach comes first
// with the master side (keys for the child may be written to it), Detach
// last; the caller closes the master afterwards.
class ChildTerminal {
public:
    virtual ~ChildTerminal() = default;
    virtual void Attach(int master) = 0;
    virtual void Output(const char* data, std::size_t n) = 0;
    virtual void Detach() = 0;
};

// How a run in the pseudo-terminal went.
struct PtyRun {
    enum Outcome { Ended, PtyFailed, ForkFailed, WaitFailed };
    Outcome outcome = Ended;
    int error = 0;  // the system's error number of a failure
    bool signalled = false;
    int status = 0;  // the exit status, or the signal that ended the shell
};

constexpr std::chrono::milliseconds TerminalFrame{20};
// The program's clock, for run_in_pty.
Clock& SteadyClock();

// Runs the command as the session leader of a new pseudo-terminal of
// cols x rows cells and copies its output to terminal until the shell has
// ended and its output is read.  A program the shell left behind that
// keeps the terminal open ends the run as soon as it stops writing, and
// after a bounded amount of output at the latest.
//
// Output reaches the terminal at most once a TerminalFrame by clock: what
// is read within a frame of the last delivery waits, joined with what
// follows, until the frame is over, the child pauses or ends; so a child
// that writes line after line costs a repaint a frame instead of one a
// line, and a lone line or question still shows at once.
PtyRun run_in_pty(const ShellCommand& command, int cols, int rows, ChildTerminal& terminal,
                  Clock& clock = SteadyClock());
