// The desktop's file window (Ctrl-W).
#pragma once

#include <functional>

#include "core/westring.h"

namespace qv {
// Runs a command line the way the command line of the program would (a
// trailing "&" detaches it); returns its exit status, -1 when it could not
// run.
using CommandRunner = std::function<int(const Westring& command)>;
}  // namespace qv

// Opens the desktop's file manager on directory: the first of "nautilus"
// (with "--browser") and "dolphin" found on the search path (PATH, then
// path_append as the `PathAppend` setting gives it) is started in the
// background through run.  False when neither is found or it could not be
// started.
bool OpenShellWindow(const Westring& directory, const Westring& path_append, const qv::CommandRunner& run);
