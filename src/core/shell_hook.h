// Running a command line from the core layer.  The command runner belongs
// to the execution layer, which installs itself here at start-up; until
// then nothing can be run.
#pragma once

#include <functional>

#include "core/westring.h"

// Runs a command line the way the command line of the program would (a
// trailing "&" detaches it); returns its result, -1 when it could not run.
using CommandRunner = std::function<int(const Westring& command)>;

void SetCommandRunner(CommandRunner runner);
// The installed runner's result, or -1 without one.
int RunCommand(const Westring& command);

// Opens the desktop's file manager on directory: the first of "nautilus"
// (with "--browser") and "dolphin" found on the search path is started in
// the background; path_append extends the search as the `PathAppend`
// setting does.  False when neither is found or it could not be started.
bool OpenShellWindow(const Westring& directory, const Westring& path_append);
