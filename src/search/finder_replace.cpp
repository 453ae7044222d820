// File Find's Ctrl-R: replacing the searched text in every found file.
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "search/file_finder.h"
#include "search/text_replace.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"
#include "viewer/view_codepage.h"

using qv::DialogEnter;
using qv::MessageInfo;
using qv::MessagesColour;
using qv::MutexLock;

namespace {

// Rewrites every found file that holds the searched text, after asking for the replacement and
// confirming it. The paths are copied out of the list first, so the list lock is not held during
// the file work, and each file goes through ReplaceInFile with the search's saved options. A
// progress dialog shows the current path and then the totals.
constexpr int TextHistory = 3;
constexpr int ShownPathColumns = 56;

bool ask_replacement(Westring& replacement) {
    Dialog dlg(-1, -2, 60, 8, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, -1, L"Multi-file search & replace");
    dlg.AddStaticText(1, 1, L"Replace with:");
    dlg.AddStringField(1, 2, 1, replacement, 56, -1, TextHistory);
    dlg.AddOkCancel(-1, -1, 1);
    return dlg.Process() == DialogEnter;
}

bool confirm_replacement(const Westring& text, const Westring& replacement, int files) {
    char count[64];
    std::snprintf(count, sizeof count, "in %d file%s", files, files == 1 ? "" : "s");
    Dialog dlg(-1, -2, 60, 9, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, 0, L"Are you sure you want to replace");
    dlg.AddStaticText(-1, 1, L"\"" + text + L"\"");
    dlg.AddStaticText(-1, 2, L"with");
    dlg.AddStaticText(-1, 3, L"\"" + replacement + L"\"");
    dlg.AddStaticText(-1, 4, Westring(count));
    dlg.AddOkCancel(-1, -1, 1);
    return dlg.Process() == DialogEnter;
}

}  // namespace

void FileFinder::MultiFileSearchReplace() {
    MutexLock screen(dialog_->LockSem());
    Westring replacement;
    // Cancelling the prompt gives up; declining the confirmation brings the prompt back with the
    // typed text still in it.
    do {
        if (!ask_replacement(replacement))
            return;
    } while (!confirm_replacement(containing, replacement, files.Count()));

    std::vector<Westring> paths;
    {
        MutexLock list(listLock_);
        // Directories and files that could not be opened during the search are left out.
        for (const entry* e : files)
            if (e->match_position != CannotOpen && !e->is_directory())
                paths.emplace_back(e->name());
    }
    console->SetCursorType(0);
    const int attr = config.Colours[MessagesColour];
    Dialog progress(-1, -2, 60, 6, attr);
    progress.AddStaticText(-1, -1, L" Search & Replace ");
    progress.puts_at(1, 0, Westring(L"Processing"));
    int replaced = 0, attempted = 0;
    for (const Westring& path : paths) {
        // attempted counts the file being worked on too, so a failure that stops the loop still
        // counts that file.
        ++attempted;
        progress.puts_at(1, 1, collapse_path(path, ShownPathColumns).pad(ShownPathColumns));
        // A false return, an OS failure, skips the remaining files.
        if (!SingleFileSearchReplace(path, replacement, replaced))
            break;
    }
    progress.Clear();
    char done[96];
    std::snprintf(done, sizeof done, "Replaced %d occurances in %d files", replaced, attempted);
    progress.PutCentre(1, Westring(done));
    progress.AddPushButtonGroup(-1, -1, 1, {{DialogEnter, "_OK"}});
    progress.Process();
}

// Uses the case and whole-word choices StartSearch stored in config and the code page it parsed,
// so the replacement matches what the search found. Files that cannot take the replacement or have
// hard links are reported and skipped with true so the loop goes on; only Failed returns false,
// after showing the OS error at the path where it happened.
bool FileFinder::SingleFileSearchReplace(const Westring& path, const Westring& replacement, int& count) {
    TextReplacement what;
    what.text = containing;
    what.replacement = replacement;
    what.caseSensitive = config.FFCase;
    what.wholeWord = config.FFWholeWord;
    what.codePage = viewCP;
    const ReplaceOutcome outcome = ReplaceInFile(path, what);
    switch (outcome.status) {
    case ReplaceStatus::Replaced:
        count += outcome.count;
        return true;
    case ReplaceStatus::NoMatch:
        return true;
    case ReplaceStatus::Unencodable:
        error(L"The file's encoding cannot hold the replacement; it was left as it was", path, MessageInfo);
        return true;
    case ReplaceStatus::HardLinks:
        error(L"The file has other names (hard links); it was left as it was", path, MessageInfo);
        return true;
    case ReplaceStatus::Failed:
        error(GetOSErrorMessage(outcome.error), outcome.errorPath);
        return false;
    }
    return false;
}
