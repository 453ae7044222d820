// Running one command line: the built-in commands (cd, vcd, set) and the
// launch of everything else, detached or in a pseudo-terminal whose output
// the console's terminal emulator shows while the panels are hidden.
#pragma once

#include "core/westring.h"

// Flags of run.
constexpr int RunExtraLine = 1;      // one more empty line after the output
constexpr int RunKeepDirectory = 8;  // do not change the process directory first
// A shell killed by a signal gives 128 + the signal's number (as a shell
// reports it) instead of -1.
constexpr int RunShellStatus = 16;

// Runs an already substituted command for panel (0 left, 1 right): the
// child's exit status; 0 for built-ins and detached programs; -1 on errors
// and, without RunShellStatus, for a child ended by a signal.  echo, when
// not empty, is written on the command line's row before the output.
int run(const Westring& command, int panel, const Westring& echo, int flags);

// The launch: a leading "#" forces the pseudo-terminal, a trailing "&"
// starts the program detached; a program that is found and links libX11
// starts detached too.  "$view" and "$edit" belong to the viewer and the
// editor.
int smartexec(const Westring& command, int flags);

// `cd dir`: the panel goes to dir, resolved against its directory.  False
// (with a message) when there is no such directory.
bool cd_command(const Westring& command, int panel, Westring& result);
// `vcd args`: runs the directory picker "vcdpgm.exe" with its answer
// redirected into a new temporary file and goes where it says.
void vcd_command(const Westring& command, int panel);

// The command wrapped in the `Background` template: its first "!" becomes
// the command; a template without "!" gets a blank and the command.
void MakeBackgroundCommand(Westring& command);

// Hides the visible panels' windows (false), showing the console beneath,
// or brings them back (true), re-reading panels marked for it and
// rebuilding windows that are gone.
void EnablePanels(bool show);

// While a command runs it shows itself in the window title.
bool command_holds_title();
