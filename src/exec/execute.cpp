/*
 * Turns Enter on the command line into a run, either of typed text or of the panel's current
 * entry. execute chooses the panel and the echo line and passes typed text to run_file, which
 * changes to the panel's directory and drives pling_subst in stages (prompts, then per-target or
 * current-entry substitution) before calling run. For the current entry it enters directories,
 * takes an association or an executable's path through assoc, and otherwise tries to enter an
 * archive. Temporary files from earlier runs are cleaned up before each run.
 */
#include "exec/execute.h"

#include <unistd.h>

#include <vector>

#include "console/console.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "core/strutil.h"
#include "exec/history.h"
#include "exec/pling_subst.h"
#include "exec/program_lookup.h"
#include "exec/run.h"
#include "exec/tmp_files.h"
#include "panels/association.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "tui/config.h"

namespace {

// The panel whose directory a typed command runs in: the active one, or
// the other when the active one shows information or the tree.
int command_panel(int panel) {
    const PANEL& p = panel_base[panel];
    // 1 - panel picks the other of the two panels, indexes 0 and 1.
    return p.is_file_list() && !p.is_tree() ? panel : 1 - panel;
}

int index_of(const PANEL& p, const Westring& name) {
    // Names are compared with fncompare; -1 when the entry is gone, for instance after a command
    // deleted it.
    for (int i = 0; i < p.count; ++i)
        if (fncompare(p.entries[i]->name(), name.c_str()) == 0)
            return i;
    return -1;
}

void run_per_target(const Westring& echo, int panel, const CommandText& command) {
    PANEL& p = panel_base[panel];
    // Names are gathered before anything runs, because the commands may change the list; each is
    // looked up again afterwards by name.
    std::vector<Westring> targets;
    for (int i = 0; i < p.count; ++i)
        if (p.entries[i]->tagged)
            targets.push_back(p.entries[i]->name());
    bool first = true;
    for (const Westring& target : targets) {
        CommandText one = command;
        // An abandoned substitution or a nonzero result from run stops the remaining targets,
        // which stay tagged; the ones already done have been untagged.
        if (pling_subst(one, target.c_str(), panel, SubstFull) == SubstAbandoned)
            return;
        if (run(one.Joined(), panel, first ? echo : Westring(), 0) != 0)
            return;
        first = false;
        // An entry is untagged only after its command succeeded.
        if (const int i = index_of(p, target); i >= 0)
            tag(&p, i, qv::TagOff);
    }
}

}  // namespace

Westring echo_line(const Westring& directory, const Westring& text, int cols) {
    // With PathPrompt off only the first two characters of the directory are shown.
    const Westring shown = config.PathPrompt ? directory : directory.left(2);
    // With 80 columns the directory is shortened to 39 characters before ">" and the text.
    return collapse_path(shown, cols / 2 - 1) + L">" + text;
}

int assoc(const entry& e, Westring& command, int panel) {
    if (execAssociations.FindAssociation(&e, command))
        return pling_subst(command, e.name(), panel, SubstFile) == SubstAbandoned ? -1 : 0;
    // Directories and non-executable files give -1, after which execute tries to enter the entry
    // as an archive.
    if (e.is_directory() || !IsExecutable(e))
        return -1;
    command = QuoteName(panel_base[panel].full_path(e.name()));
    return 0;
}

void run_file(const Westring& echo, int panel, const Westring& command, bool file_mode) {
    CleanupTmpFiles();
    const Westring directory = GetWD(panel_base[panel]);
    [[maybe_unused]] const int changed = chdir(directory.ToUTF8().c_str());
    CommandText text(command);
    int substituted = SubstDone;
    // File mode skips the prompt pass, leaving substituted at SubstDone.
    if (!file_mode && (substituted = pling_subst(text, nullptr, panel, SubstPrompts)) == SubstAbandoned)
        return;
    // A "!t" command with no tagged entries falls through to a single run for the current entry.
    if (substituted == SubstPerTarget && panel_base[panel].tagged_count > 0) {
        run_per_target(echo, panel, text);
        return;
    }
    const entry* current = panel_base[panel].current();
    // With no current entry, the substitution gets an empty target.
    const Westring target = current ? Westring(current->name()) : Westring();
    if (pling_subst(text, target.c_str(), panel, file_mode ? SubstFile : SubstFull) == SubstAbandoned)
        return;
    run(text.Joined(), panel, echo, 0);
}

int execute(PANEL* panels, int panel, const Westring& command, bool background) {
    Westring line = command.trim();
    const int cols = console->Cols();
    // Typed text takes precedence over the entry under the cursor.
    if (!line.empty()) {
        const int where = command_panel(panel);
        // The command enters the history before it runs, whatever its outcome, and browsing starts
        // again from the edited line.
        add_hist(line);
        history_browser.Reset();
        if (background)
            MakeBackgroundCommand(line);
        run_file(echo_line(panels[where].path, line, cols), where, line, false);
        return ExecuteRan;
    }
    PANEL& p = panels[panel];
    const entry* e = p.current();
    // A hidden panel or one with no current entry does nothing.
    if (!p.visible || !e)
        return ExecuteNothing;
    if (e->is_directory()) {
        change_dir(panel, Westring(e->name()));
        return ExecuteEnteredDirectory;
    }
    Westring to_run;
    // When assoc gives nothing runnable, only an archive can still be entered.
    if (assoc(*e, to_run, panel) != 0) {
        if (!enter_archive(p))
            return ExecuteNothing;
        qv::repaint_panel(p);
        return ExecuteRan;
    }
    if (background)
        MakeBackgroundCommand(to_run);
    CleanupTmpFiles();
    const Westring echo = echo_line(p.path, Westring(e->name()), cols);
    if (p.archive) {
        // A member runs as its extracted copy, from the directory it was
        // extracted to.
        const Westring copy = qv::upper_layers().extract_member(p, Westring(e->name()));
        // A failed extraction (empty path) or a failed change to the copy's directory runs
        // nothing; RunKeepDirectory then leaves run in that directory.
        if (copy.empty() || chdir(copy.left(copy.rchr(L'/')).ToUTF8().c_str()) != 0)
            return ExecuteNothing;
        run(to_run, panel, echo, RunKeepDirectory);
        return ExecuteRan;
    }
    run(to_run, panel, echo, 0);
    return ExecuteRan;
}
