#include "archive/archiver_run.h"

#include "archive/archiver_commands.h"
#include "core/oserror.h"
#include "core/replace_file.h"
#include "core/strutil.h"
#include "exec/run.h"
#include "panels/panel.h"
#include "tui/msgbox.h"

namespace {

// "#" keeps the archiver in the pseudo-terminal even when its last name
// ends in "&".  The panels come back at once, so that what the operation
// reads and paints afterwards is seen (Ctrl-O shows the archiver's output).
int run_in_terminal(const Westring& command) {
    const int status =
        run(Westring(L"#") + command, currpanel, Westring(), RunKeepDirectory | RunShellStatus);
    EnablePanels(true);
    return status;
}

void show_message(const Westring& message, const Westring& title) { error(message, title, ButtonsOk); }

// Whether the template sends the shell's output into the archive: "%a"
// right after a ">" (blanks between).
bool redirects_into_archive(const Westring& command) {
    const int at = command.instr(Westring(L"%a"));
    if (at < 0)
        return false;
    int i = at - 1;
    while (i >= 0 && command[i] == L' ')
        --i;
    return i >= 0 && command[i] == L'>';
}

int run_filled(const Westring& command, const Westring& quoted_archive, const Westring& names) {
    Westring line;
    FindArchiver(FillArchiverPlaceholders(command, quoted_archive, names), line);
    return archiver_hooks().run(line);
}

int run_into_new_file(const Westring& command, const Westring& archive, const Westring& names) {
    qv::ReplacementFile replacement;
    // A new archive is the user's file, as one the archiver made would be.
    if (const int err = replacement.Open(archive, qv::ReadOnlyTarget::Refuse, qv::NewTargetMode::Umask)) {
        archiver_hooks().message(GetOSErrorMessage(err), archive);
        return -1;
    }
    Westring temporary;
    temporary.FromUTF8(replacement.temporary().c_str());
    const int status = run_filled(command, QuoteName(temporary), names);
    if (status != 0)
        return status;
    if (const int err = replacement.Commit()) {
        archiver_hooks().message(GetOSErrorMessage(err), archive);
        return -1;
    }
    return 0;
}

}  // namespace

ArchiverHooks& archiver_hooks() {
    static ArchiverHooks hooks{run_in_terminal, show_message};
    return hooks;
}

int RunArchiveCommand(const Westring& command, const Westring& archive, const Westring& names) {
    if (redirects_into_archive(command))
        return run_into_new_file(command, archive, names);
    return run_filled(command, QuoteName(archive), names);
}
