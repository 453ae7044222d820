/*
 * Runs the panel delete commands. file_delete (F8) confirms, then file_delete_selected deletes the
 * tagged entries or, when none is tagged, the current one; file_delete_single asks for a typed
 * name, resolves it against the panel's directory and deletes it. Each command first resets the
 * read-only and tree answers, and the confirmation dialog's read-only choice then seeds
 * del_all_RO, which the deletion code consults for every name. Real directories go through
 * delete_dir and everything else, links included, through delete_file; the batch window is closed
 * once, after the tagged loop.
 */
#include "fileops/delete_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "console/console.h"
#include "console/events.h"
#include "core/fileattr.h"
#include "core/numfmt.h"
#include "core/pathresolve.h"
#include "fileops/delete.h"
#include "fileops/file_globals.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/msgbox.h"

using qv::DialogEnter;
using qv::DialogEscape;
using qv::ErrorsColour;
using qv::is_dotdot;
using qv::MessagesColour;
using qv::NoFieldHistory;
using qv::upper_layers;

namespace {

constexpr int MinDialogWidth = 18;
// The columns the read-only radio row needs.
constexpr int ReadOnlyChoicesWidth = 42;
constexpr int MaxTypedName = 512;

Westring shown_name(const Westring& path) { return collapse_path(path, config.cols - 10); }

int dialog_width(const Westring& message, const Westring& name, bool read_only_choices) {
    int w = std::max({MinDialogWidth, message.strlen(), name.strlen()});
    // Example: a 21-character message and a 30-character name give 30; with read-only choices that
    // becomes 42, for a 46-column dialog, while without them it stays even and gives 34.
    if (read_only_choices && w < ReadOnlyChoicesWidth + 1)
        w = ReadOnlyChoicesWidth;
    else
        w += w % 2;
    return w + 4;
}

// The full path of an entry (the tree path in a tree panel).
Westring entry_path(PANEL& p, const entry& e) {
    // In a tree panel the entry's path comes from its tree row, not from the panel path.
    if (p.is_tree())
        return upper_layers().tree_row_path(p, e);
    return p.full_path(e.name());
}

// A link to a directory is not a real directory, so the link itself is deleted as a file.
bool is_real_directory(const entry& e) { return e.is_directory() && !e.is_link(); }

// The second question before tagged files go: the count and where from.
bool confirm_tagged(const PANEL& p) {
    wchar_t count_text[80];
    std::swprintf(count_text, 80, L"You are deleting %d selected files from", p.tagged_count);
    const Westring message(count_text);
    const Westring directory = shown_name(p.path);
    int w = std::max(message.strlen(), directory.strlen());
    // The width is made even and widened by 2; the two buttons start at (w - 18) / 2 and 9 columns
    // further on.
    w += w % 2 + 2;
    Dialog box(-1, -4, w + 2, 6, config.Colours[ErrorsColour]);
    box.AddStaticText(-1, 0, message);
    box.AddStaticText(-1, 1, directory);
    box.AddPushButton((w - 18) / 2, 3, 1, DialogEnter, L"_OK");
    box.AddPushButton((w - 18) / 2 + 9, 3, 0, DialogEscape, L"Cancel");
    return box.Process() == DialogEnter;
}

bool confirm_tagged_delete(PANEL& p) {
    wchar_t selected[80];
    std::swprintf(selected, 80, L"You have selected %d file%ls", p.tagged_count,
                  p.tagged_count > 1 ? L"s" : L"");
    // The first dialog appears unless ConfirmDeleteOff is set; when it is skipped, del_all_RO
    // stays at ReadOnlyAsk from start_command.
    if (!(config.Confirmations & ConfirmDeleteOff)) {
        CDeleteDlg dlg(selected, L"Delete?", true);
        if (dlg.Process() != DialogEnter)
            return false;
        del_all_RO = dlg.ReadOnlyChoice();
    }
    return (config.Confirmations & ConfirmDeleteTaggedOff) || confirm_tagged(p);
}

bool confirm_single_delete(PANEL& p, const entry& e) {
    if (config.Confirmations & ConfirmDeleteOff)
        return true;
    // Read-only choices are offered only for a real directory, so for a single file del_all_RO
    // stays at ReadOnlyAsk.
    const bool directory = is_real_directory(e);
    CDeleteDlg dlg(L"Do you wish to delete", shown_name(entry_path(p, e)), directory);
    if (dlg.Process() != DialogEnter)
        return false;
    if (directory)
        del_all_RO = dlg.ReadOnlyChoice();
    return true;
}

void start_command() {
    // Reset for each command, so an All or None never carries over to the next one.
    del_all_RO = ReadOnlyAsk;
    del_all_trees = false;
}

// Deletes one entry of the panel; mode is delete_file's for files.
int delete_entry(PANEL& p, const entry& e, int mode) {
    const Westring path = entry_path(p, e);
    if (is_real_directory(e))
        return delete_dir(path);
    return delete_file(path, mode);
}

// The name the user typed, resolved and checked; false when the user
// gave up.
bool ask_name_to_delete(PANEL& p, Westring& path) {
    const entry* e = p.current();
    // No current entry or ".." leaves the field empty; a tree panel offers the full path.
    Westring name = !e || is_dotdot(e->name()) ? Westring()
                    : p.is_tree()              ? entry_path(p, *e)
                                               : Westring(e->name());
    // After an error the dialog is shown again with the text the user typed.
    for (;;) {
        Dialog dlg(-1, -4, 76, 7, config.Colours[MessagesColour]);
        dlg.AddStaticText(1, 0, L"Delete the file:");
        dlg.AddStringField(1, 2, 1, name, 72, MaxTypedName, NoFieldHistory);
        dlg.AddOkCancel(-1, -1, 1);
        if (dlg.Process() != DialogEnter)
            return false;
        path = name.trim();
        // The trimmed text is resolved against the panel's directory; a non-zero result is
        // reported as an invalid path.
        if (ResolvePath(path, &p.path) != 0)
            error(L"Invalid Path", name);
        else if (!FileExists(path))
            error(L"File not found", path);
        else
            return true;
    }
}

}  // namespace

CDeleteDlg::CDeleteDlg(const Westring& message, const Westring& name, bool read_only_choices)
    : Dialog(-1, -4, dialog_width(message, name, read_only_choices), read_only_choices ? 8 : 6,
             config.Colours[MessagesColour]) {
    AddStaticText(-1, 0, message);
    AddStaticText(-1, 1, name);
    AddOkCancel(-1, -1, 1);
    if (read_only_choices) {
        AddStaticText(1, 3, L"Delete Read Only: ");
        // The three radio buttons share read_only_choice_, which starts at 0, so Ask is
        // preselected.
        AddRadioButton(19, 3, 1, read_only_choice_, ReadOnlyAsk, L"As_k");
        AddRadioButton(27, 3, 0, read_only_choice_, ReadOnlyDeleteAll, L"_All");
        AddRadioButton(35, 3, 0, read_only_choice_, ReadOnlySkipAll, L"Non_e");
    }
}

void file_delete(PANEL* panel) {
    PANEL& p = *panel;
    if (p.count == 0)
        return;
    start_command();
    // break_status is 1 for the duration of the command and 0 afterwards; the loops stop when it
    // reads 2.
    break_status = 1;
    bool go = true;
    if (p.tagged_count > 0) {
        go = confirm_tagged_delete(p);
    } else {
        const entry* e = p.current();
        // Nothing happens when there is no current entry or it is "..".
        go = e && !is_dotdot(e->name()) && confirm_single_delete(p, *e);
    }
    if (go)
        file_delete_selected(panel);
    break_status = 0;
    panel_refresh();
}

void file_delete_selected(PANEL* panel) {
    PANEL& p = *panel;
    if (p.archive) {
        // Members of archives go through the archivers.
        upper_layers().delete_archive_members(p);
        return;
    }
    if (p.tagged_count == 0) {
        if (const entry* e = p.current(); e && !is_dotdot(e->name()))
            delete_entry(p, *e, DeleteSingle);
        return;
    }
    for (int i = 0; i < p.count; ++i) {
        const entry& e = *p.entries[i];
        if (!e.tagged)
            continue;
        // The loop stops on a cancel (-1), a break or Escape.
        if (delete_entry(p, e, DeleteBatch) < 0 || break_status == 2 || check_esc())
            break;
    }
    // The window is closed even when the loop stopped early.
    delete_file(Westring(), DeleteCloseWindow);
}

void file_delete_single(PANEL* panel) {
    PANEL& p = *panel;
    Westring path;
    if (!ask_name_to_delete(p, path))
        return;
    start_command();
    if (!(config.Confirmations & ConfirmDeleteOff)) {
        CDeleteDlg dlg(L"Do you wish to delete", shown_name(path), false);
        if (dlg.Process() != DialogEnter)
            return;
    }
    struct stat st;
    // lstat does not follow links, so a link to a directory goes to delete_file; a failed lstat
    // also goes there, and delete_file reports the error.
    if (lstat(path.ToUTF8().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        delete_dir(path);
    else
        delete_file(path, DeleteSingle);
    panel_refresh();
}
