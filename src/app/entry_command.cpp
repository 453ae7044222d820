/*
 * Helpers shared by the edit keys: running a configured command on an entry, and asking for a file
 * name that is resolved against the panel's directory.
 */
#include "app/entry_command.h"

#include "console/console.h"
#include "core/pathresolve.h"
#include "exec/execute.h"
#include "exec/pling_subst.h"
#include "exec/run.h"
#include "exec/tmp_files.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"

void run_on_entry(PANEL& panel, const Westring& name, Westring command) {
    // pling_subst puts name where "!" stands; when the substitution is abandoned, nothing runs.
    if (pling_subst(command, name.c_str(), currpanel, SubstFile) == SubstAbandoned)
        return;
    // Temporary files of earlier commands are removed before the new command starts.
    CleanupTmpFiles();
    run(command, currpanel, echo_line(panel.path, command, console->Cols()), 0);
}

bool ask_file_name(const wchar_t* prompt, PANEL& panel, Westring& path) {
    constexpr int FileNameHistory = 11;
    constexpr int MaxFileName = 512;
    // Without a visible file list, the field starts empty.
    const entry* e = panel.visible && panel.is_file_list() ? panel.current() : nullptr;
    path = e ? Westring(e->name()) : Westring();
    {
        Dialog dlg(-1, 6, 74, 9, config.Colours[qv::MessagesColour]);
        dlg.AddStaticText(1, 0, prompt);
        dlg.AddStringField(1, 1, 1, path, 70, MaxFileName, FileNameHistory);
        // A cancelled dialog and an empty name both give false. The dialog closes at the brace,
        // before the path is resolved.
        if (dlg.Process() != qv::DialogEnter || path.empty())
            return false;
    }
    // A relative name is taken in panel.path; a resolution error also gives false.
    return ResolvePath(path, &panel.path) == 0;
}
