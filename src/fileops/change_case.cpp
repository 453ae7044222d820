/*
 * Renames panel entries so their names and extensions follow a chosen case mode, optionally
 * through whole directory trees. change_case takes the modes from ask_case_modes, which stores
 * them in config. It then changes each tagged entry through change_tagged, or the current entry
 * through change_entry_case. Each entry gets a CaseChange, which renames it when config allows
 * that kind and retries or skips through fs_error. When recursion is on and the entry is a real
 * directory, CaseChange walks its contents under the same rules.
 */
#include "fileops/change_case.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "console/events.h"
#include "core/dirfd.h"
#include "core/fsops.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "fileops/fs_error.h"
#include "fileops/path_helpers.h"
#include "panels/entry.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/wordchars.h"

namespace {

bool is_letter(wchar_t c) {
    if (c < 128)
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    return iswordchar(c);
}
bool is_word_char(wchar_t c) { return is_letter(c) || (c >= L'0' && c <= L'9'); }

wchar_t upper(wchar_t c) { return Westring(String(c, 1)).upcase()[0]; }
wchar_t lower(wchar_t c) { return Westring(String(c, 1)).downcase()[0]; }

// After an upper-cased letter and an apostrophe: the next letter is upper
// case too when at least two word characters follow and they are not
// "ll" (O'Brien, but I'll).
bool capital_after_apostrophe(const Westring& s, int apostrophe) {
    int n = 0;
    while (is_word_char(s[apostrophe + 1 + n]))
        ++n;
    if (n < 2)
        return false;
    return !(n == 2 && lower(s[apostrophe + 1]) == L'l' && lower(s[apostrophe + 2]) == L'l');
}

Westring mixed_case(const Westring& text) {
    Westring s = text;
    const int n = s.strlen();
    bool in_word = false;
    for (int i = 0; i < n; ++i) {
        const wchar_t c = s[i];
        if (is_word_char(c)) {
            // Only a letter starts a word with a capital: "3rd" stays "3rd", while "hELLO" becomes
            // "Hello".
            const bool starts = !in_word && is_letter(c);
            s[i] = starts ? upper(c) : lower(c);
            in_word = true;
            // For "o'brien" the O is raised, then the B at i + 2 is raised and skipped, so the
            // rest of the word is lowered from i + 3.
            if (starts && s[i + 1] == L'\'' && capital_after_apostrophe(s, i + 1)) {
                s[i + 2] = upper(s[i + 2]);
                i += 2;
            }
        } else if (!(c == L'\'' && in_word)) {
            in_word = false;
        }
    }
    return s;
}

// Retries through fs_error; 0 done, 1 skipped, -1 cancelled.
int rename_until_done(const Westring& from, const Westring& to) {
    bool done = false;
    for (;;) {
        int err = DosMove(from, to);
        if (err == 0)
            return 0;
        fs_error(err, done, from, to);
        // After fs_error, a negative err cancels, done set means skip, and anything else tries the
        // move again.
        if (err < 0)
            return -1;
        if (done)
            return 1;
    }
}

// What one walk through entries and directories shares.
class CaseChange {
public:
    CaseChange(char name_mode, char ext_mode) : name_mode_(name_mode), ext_mode_(ext_mode) {}

    // path names a directory (is_directory, judged through links) or
    // another entry; `real_directory` when it is one without a link.
    int Change(const Westring& path, bool is_directory, bool real_directory) {
        Westring current = path;
        // Directories and other entries are each renamed only when config allows that kind;
        // recursion still happens when renaming is off.
        if (is_directory ? config.CaseModDirs : config.CaseModFiles) {
            const Westring name = path.filename();
            const Westring changed = change_name_case(name, name_mode_, ext_mode_);
            if (std::wcscmp(changed.c_str(), name.c_str()) != 0) {
                const Westring target = path.path().AppendBackslash() + changed;
                const int result = rename_until_done(path, target);
                if (result < 0)
                    return -1;
                if (result == 0)
                    current = target;
            }
        }
        // Only real directories are entered, so a link to a directory is renamed but its target is
        // not walked.
        if (config.CaseModRecurse && real_directory)
            return Contents(current);
        return 0;
    }

private:
    int Contents(const Westring& directory) {
        DirFd dir;
        if (dir.Open(directory, false) != 0)
            return 0;
        ShowProgress(directory);
        DirNames names(dir);
        std::string name;
        while (names.Next(name) == 0) {
            Westring child_name;
            child_name.FromUTF8(name.c_str(), name.size());
            const Westring child = directory.AppendBackslash() + child_name;
            struct stat own;
            if (StatAt(dir, name, own) != 0)
                continue;
            struct stat target;
            // A link counts as a directory for the CaseModDirs choice when its target is one;
            // whether it is walked depends on its own stat, not on its target's.
            const bool directory_target =
                S_ISDIR(own.st_mode) || (S_ISLNK(own.st_mode) && stat(child.ToUTF8().c_str(), &target) == 0 &&
                                         S_ISDIR(target.st_mode));
            ++processed_;
            // Escape or a cancelled rename anywhere below returns -1 up through every level and
            // stops the walk.
            if (check_esc() || Change(child, directory_target, S_ISDIR(own.st_mode)) < 0)
                return -1;
            UpdateCount();
        }
        return 0;
    }

    void ShowProgress(const Westring& directory) {
        // The window appears with the first directory walked, so a change that never recurses
        // shows none.
        if (!window_) {
            window_ = std::make_unique<Dialog>(-1, -1, 60, 5, config.Colours[qv::MessagesColour]);
            window_->AddStaticText(-1, -1, Westring(L" Changing file case "));
        }
        window_->Clear();
        window_->puts_at(1, 0, Westring(L"Processing files in ") + collapse_path(directory, 36));
        UpdateCount();
    }
    void UpdateCount() {
        if (window_)
            window_->puts_at(1, 2, Westring(std::to_string(processed_).c_str()));
    }

    char name_mode_;
    char ext_mode_;
    std::unique_ptr<Dialog> window_;
    long processed_ = 0;
};

int mode_index(char mode) {
    const char modes[] = {CaseLower, CaseUpper, CaseMixed, CaseNone};
    for (int i = 0; i < 4; ++i)
        if (modes[i] == mode)
            return i;
    return 3;
}
char mode_of(int index) {
    const char modes[] = {CaseLower, CaseUpper, CaseMixed, CaseNone};
    return modes[index < 0 || index > 3 ? 3 : index];
}

// The dialog; false when cancelled.  CaseMod keeps the modes either way.
bool ask_case_modes(const PANEL& p) {
    const entry* e = p.current();
    Dialog dlg(-1, -4, 36, 17, config.Colours[qv::MessagesColour]);
    dlg.AddStaticText(1, 0, Westring(L"Change case of"));
    Westring what;
    if (p.tagged_count > 0) {
        what = file_count_text(p.tagged_count);
    } else {
        what = e->name();
    }
    dlg.AddStaticText(1, 1, collapse_path(what, 32));
    dlg.AddStaticText(2, 3, Westring(L"Name"));
    dlg.AddStaticText(15, 3, Westring(L"Extension"));
    int name_mode = mode_index(config.CaseMod[0]);
    int ext_mode = mode_index(config.CaseMod.strlen() > 1 ? config.CaseMod[1] : CaseNone);
    const wchar_t* name_labels[] = {L"_Lower", L"_Upper", L"_Mixed", L"_None"};
    const wchar_t* ext_labels[] = {L"Lo_wer", L"U_pper", L"M_ixed", L"Non_e"};
    for (int i = 0; i < 4; ++i)
        dlg.AddRadioButton(2, 5 + i, i == 0 ? 2 : 0, name_mode, i, Westring(name_labels[i]));
    for (int i = 0; i < 4; ++i)
        dlg.AddRadioButton(15, 5 + i, i == 0 ? 2 : 0, ext_mode, i, Westring(ext_labels[i]));
    char recurse = config.CaseModRecurse;
    char dirs = config.CaseModDirs;
    char files = config.CaseModFiles;
    dlg.AddCheckBox(2, 10, 1, recurse, Westring(L"_Recurse into directories"), true);
    dlg.AddCheckBox(2, 11, 1, dirs, Westring(L"Change _directories"), true);
    dlg.AddCheckBox(2, 12, 1, files, Westring(L"Change _files"), true);
    dlg.AddOkCancel(-1, 14, 1);
    const int result = dlg.Process();
    char modes[3] = {mode_of(name_mode), mode_of(ext_mode), 0};
    config.CaseMod = Estring(modes);
    if (result == qv::DialogEscape || result <= 0)
        return false;
    // Unlike the modes, the check boxes are stored only on OK.
    config.CaseModRecurse = recurse != 0;
    config.CaseModDirs = dirs != 0;
    config.CaseModFiles = files != 0;
    return true;
}

class TaggedProgress {
public:
    TaggedProgress(const PANEL& p)
        : window_(-1, -4, 60, 5, config.Colours[qv::MessagesColour]), total_(p.tagged_count) {
        window_.AddStaticText(-1, -1, Westring(L" Changing file case "));
        window_.puts_at(1, 0, collapse_path(p.path, 56));
        window_.AddProgressIndicator(1, 1, 56, fraction_);
    }
    void Done(int n) {
        fraction_ = total_ > 0 ? static_cast<float>(n) / static_cast<float>(total_) : 0;
        window_.Draw(-1);
    }

private:
    Dialog window_;
    float fraction_ = 0;
    int total_;
};

int change_tagged(PANEL& p, char name_mode, char ext_mode) {
    TaggedProgress progress(p);
    int done = 0;
    for (int i = 0; i < p.count; ++i) {
        entry& e = *p.entries[i];
        if (!e.tagged)
            continue;
        // Each tagged entry, with its whole tree, completes before Escape is checked again here.
        if (change_entry_case(p.path, e, name_mode, ext_mode) < 0 || check_esc())
            return -1;
        // Finished entries are untagged and marked was_tagged, so a cancel leaves only the
        // unfinished ones tagged.
        e.tagged = false;
        e.was_tagged = true;
        progress.Done(++done);
    }
    return 0;
}

}  // namespace

Westring changeNameCase(const Westring& text, char mode) {
    switch (mode) {
    case CaseLower:
        return text.downcase();
    case CaseUpper:
        return text.upcase();
    case CaseMixed:
        return mixed_case(text);
    default:
        return text;
    }
}

Westring change_name_case(const Westring& name, char name_mode, char ext_mode) {
    // The name is split at the last dot, with the dot kept on the extension: "archive.TAR.GZ"
    // gives "archive.TAR" and ".GZ". ".profile" has an empty name, so only the extension mode
    // applies to it.
    const int dot = name.rchr(L'.');
    if (dot < 0)
        return changeNameCase(name, name_mode);
    return changeNameCase(name.left(dot), name_mode) + changeNameCase(name.mid(dot), ext_mode);
}

int change_entry_case(const Westring& directory, const entry& e, char name_mode, char ext_mode) {
    CaseChange change(name_mode, ext_mode);
    // The directory flag follows links; only a directory that is not a link may be walked.
    return change.Change(directory.AppendBackslash() + e.name(), e.is_directory(),
                         e.is_directory() && !e.is_link());
}

void change_case(PANEL* panel) {
    PANEL& p = *panel;
    // With no entries or no current one there is nothing to do, and the dialog reads the current
    // entry's name.
    if (p.count == 0 || !p.current())
        return;
    if (!ask_case_modes(p))
        return;
    const char name_mode = config.CaseMod[0];
    const char ext_mode = config.CaseMod[1];
    if (p.tagged_count > 0)
        change_tagged(p, name_mode, ext_mode);
    else if (!p.current()->is_parent())
        change_entry_case(p.path, *p.current(), name_mode, ext_mode);
    panel_refresh();
}
