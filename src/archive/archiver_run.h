// Running one archiver command: through the command executor in the
// pseudo-terminal, so that the archiver's output and questions are seen
// and answered there.  Tests put /bin/sh and a message recorder in its
// place.
#pragma once

#include <functional>

#include "core/westring.h"

struct ArchiverHooks {
    // Runs a finished command line in the process's directory: its exit
    // status.
    std::function<int(const Westring& command)> run;
    // Shows a message about the operation, titled.
    std::function<void(const Westring& message, const Westring& title)> message;
};
// The hooks in use; the program's own by default.
ArchiverHooks& archiver_hooks();

// Fills the template's placeholders ("%a" the archive path quoted, "%f"
// names as given), resolves its program (FindArchiver) and runs it: the
// exit status.  A template that writes the archive through a redirection
// ("gzip -c %f > %a") writes into a new file beside the archive, which
// replaces the archive only when the command succeeded.
int RunArchiveCommand(const Westring& command, const Westring& archive, const Westring& names);
