// File Find's list commands: view, edit, copy, move, delete, remove from
// the list, sort, and copy a name to the clipboard.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/numfmt.h"
#include "editor/editor.h"
#include "exec/pling_subst.h"
#include "exec/run.h"
#include "fileops/delete.h"
#include "fileops/file_copy_move.h"
#include "panels/association.h"
#include "panels/panel.h"
#include "search/file_finder.h"
#include "tui/clipboard.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "viewer/search_options.h"
#include "viewer/view_panel_files.h"

using qv::DialogEnter;
using qv::ErrorsColour;
using qv::MsgRedraw;
using qv::MsgSetCount;
using qv::MutexLock;
using qv::other_panel;
using qv::SortExtension;
using qv::SortName;
using qv::SortSize;
using qv::SortTime;

namespace {

// Carries out the result list's commands on entries whose names are full paths. Each command reads
// the list under listLock_, and any command that touches the screen first takes the dialog's
// screen lock, so the screen lock always comes before the list lock. Commands that run the viewer,
// editor or copy hide the dialog around the work, then tell the list box to redraw or take the new
// count, keeping toldCount_ equal to what the list box was last told.
constexpr int DeletePathColumns = 70;

// lstat, so a link whose target is gone still counts as existing; after a move, a path that is
// gone means the entry left.
bool exists(const wchar_t* path) {
    struct stat st;
    return lstat(Westring(path).ToUTF8().c_str(), &st) == 0;
}

// "Do you wish to delete" over the path; true for OK.
bool confirm_delete(const Westring& path) {
    const Westring shown = collapse_path(path, DeletePathColumns);
    // Rounds the text width up to an even count of at least 30 and adds 4 for the border: 33
    // columns give 38, anything up to 30 gives 34.
    const int width = ((std::max(shown.strlen(), 30) + 1) & ~1) + 4;
    Dialog dlg(-1, -2, width, 6, config.Colours[ErrorsColour]);
    dlg.AddStaticText(-1, 0, L"Do you wish to delete");
    dlg.AddStaticText(-1, 1, shown);
    dlg.AddOkCancel(-1, -1, 1);
    return dlg.Process() == DialogEnter;
}

bool confirm_delete_all(int count) {
    char line[64];
    std::snprintf(line, sizeof line, "%d files?", count);
    Dialog dlg(-1, -2, 36, 6, config.Colours[ErrorsColour]);
    dlg.AddStaticText(-1, 0, L"Are you sure you wish to delete");
    dlg.AddStaticText(-1, 1, Westring(line));
    dlg.AddOkCancel(-1, -1, 1);
    return dlg.Process() == DialogEnter;
}

// Real directories go to delete_dir; links, including links to directories, and files go to
// delete_file in the given mode. The callers read 1 as deleted and a negative result as the end of
// a batch.
int delete_found(const entry& e, int mode) {
    const Westring path(e.name());
    if (e.is_directory() && !e.is_link())
        return delete_dir(path);
    return delete_file(path, mode);
}

}  // namespace

// Null when current_ lies outside the list, as on an empty list.
entry* FileFinder::Current() {
    MutexLock list(listLock_);
    return current_ >= 0 && current_ < files.Count() ? files[current_] : nullptr;
}

void FileFinder::RemoveItem(int index, bool redraw) {
    MutexLock screen(dialog_->LockSem());
    MutexLock list(listLock_);
    if (index < 0 || index >= files.Count())
        return;
    files.SetCurrentIndex(index);
    files.RemoveCurrent();
    toldCount_ = files.Count();
    // Keeps the cursor inside the shorter list: with five entries and the cursor on the last,
    // removing one moves it from 4 to 3; an empty list leaves it at 0.
    current_ = std::clamp(current_, 0, std::max(0, toldCount_ - 1));
    // DeleteAll passes false and tells the count once after its loop.
    if (redraw) {
        Event told{MsgSetCount, toldCount_};
        dialog_->SendMessage(listBox_, told);
    }
}

// The panel holds the list's own entry pointers, so setting tagged here marks the records in the
// list too; a caller that tags has to clear the marks afterwards.
std::unique_ptr<PANEL> FileFinder::FoundPanel(bool tagged) {
    auto p = std::make_unique<PANEL>();
    p->visible = false;
    p->fs_type = panel_.fs_type;
    p->tree = panel_.tree;
    MutexLock list(listLock_);
    for (entry* e : files) {
        if (p->count == p->capacity)
            IncreaseMaxFiles(p.get());
        p->entries[p->count++] = e;
        e->tagged = tagged;
        if (tagged) {
            ++p->tagged_count;
            p->tagged_bytes += e->size;
        }
    }
    // page_size stays at least 1 and the cursor within the entries, so an empty list gives cursor
    // 0.
    p->page_size = std::max(1, p->count);
    p->cursor = std::clamp(current_, 0, std::max(0, p->count - 1));
    return p;
}

void FileFinder::ViewOrEdit(int key) {
    entry* e = Current();
    if (!e || e->is_directory())
        return;
    MutexLock screen(dialog_->LockSem());
    // Stops the list from jumping to new matches while the user works with this one.
    follow_ = false;
    const Westring path(e->name());
    const bool view = key == kbF3 || key == kbAltF3;
    Westring command;
    // F3 and F4 try the file's association first and fall back to the configured viewer or editor;
    // Alt-F3 and Alt-F4 take the second viewer and editor.
    if (key == kbF3 && !viewAssociations.FindAssociation(e, command))
        command = config.Viewer;
    else if (key == kbF4 && !editAssociations.FindAssociation(e, command))
        command = config.Editor;
    else if (key == kbAltF3)
        command = config.Viewer2;
    else if (key == kbAltF4)
        command = config.Editor2;
    dialog_->hide(true);
    // A blank command means the built-in viewer or editor.
    if (!command.trim().empty()) {
        // pling_subst fills the command from the path; SubstAbandoned runs nothing.
        if (pling_subst(command, path.c_str(), currpanel, SubstFile) != SubstAbandoned)
            run(command, currpanel, command, 0);
        EnablePanels(true);
    } else {
        // Hands the built-in viewer the searched text and options, so its search finds the same
        // matches.
        if (!containing.empty()) {
            word = containing;
            casesense = config.FFCase;
            wholeWord = config.FFWholeWord;
            reverse = false;
        }
        if (view) {
            std::unique_ptr<PANEL> found = FoundPanel(false);
            // The viewer walks every found file, and the list cursor moves to the file the viewer
            // was left on.
            view_panel_files(*found);
            current_ = found->current_index();
        } else {
            // Opens at the match offset with the searched text's length selected; without an
            // offset (no text asked, or the file could not be opened) it opens at -1 with nothing
            // selected.
            edit(path, e->match_position >= 0 ? e->match_position : -1,
                 e->match_position >= 0 ? containing.strlen() : 0);
        }
    }
    dialog_->hide(false);
    Event redraw{MsgRedraw, 0};
    dialog_->SendMessage(listBox_, redraw);
}

void FileFinder::CopyOrMove(bool move) {
    if (files.Count() == 0)
        return;
    MutexLock screen(dialog_->LockSem());
    std::unique_ptr<PANEL> found = FoundPanel(true);
    // The command repaints the panels under the dialog.
    dialog_->hide(true);
    // Every found entry goes to the other panel in one tagged batch.
    file_copy_move(found.get(), &other_panel(panel_), move ? CopyMoveMove : 0);
    dialog_->hide(false);
    MutexLock list(listLock_);
    // Clears the tags FoundPanel set; after a move, entries whose path no longer exists are
    // removed, and i only advances past kept ones.
    for (int i = 0; i < files.Count();) {
        entry* e = files[i];
        e->tagged = false;
        if (move && !exists(e->name())) {
            files.SetCurrentIndex(i);
            files.RemoveCurrent();
        } else
            ++i;
    }
    toldCount_ = files.Count();
    Event told{MsgSetCount, toldCount_};
    dialog_->SendMessage(listBox_, told);
}

void FileFinder::DeleteOne() {
    entry* e = Current();
    if (!e)
        return;
    int result;
    {
        MutexLock screen(dialog_->LockSem());
        if (!(config.Confirmations & ConfirmDeleteOff) && !confirm_delete(Westring(e->name())))
            return;
        result = delete_found(*e, DeleteSingle);
    }
    if (result == 1)
        RemoveItem(current_, true);
}

void FileFinder::DeleteAll() {
    // Refused while a search still adds to the list.
    if (files.Count() == 0 || Searching())
        return;
    MutexLock screen(dialog_->LockSem());
    if (!(config.Confirmations & ConfirmDeleteTaggedOff) && !confirm_delete_all(files.Count()))
        return;
    for (int i = 0; i < files.Count();) {
        const int result = delete_found(*files[i], DeleteBatch);
        if (result < 0)
            break;
        // A removed entry shifts the next one into i, so i only moves on past entries that stayed.
        if (result == 1)
            RemoveItem(i, false);
        else
            ++i;
    }
    // Ends the batch by closing delete_file's window.
    delete_file(Westring(), DeleteCloseWindow);
    Event told{MsgSetCount, files.Count()};
    dialog_->SendMessage(listBox_, told);
}

void FileFinder::Sort(int key) {
    // Ctrl-F3 sorts by name, Ctrl-F4 by extension, Ctrl-F5 by time and any other key by size; the
    // cursor returns to the top.
    const int order = key == kbCtrlF3   ? SortName
                      : key == kbCtrlF4 ? SortExtension
                      : key == kbCtrlF5 ? SortTime
                                        : SortSize;
    MutexLock screen(dialog_->LockSem());
    {
        MutexLock list(listLock_);
        files.Sort(order);
        current_ = 0;
    }
    Event redraw{MsgRedraw, 0};
    dialog_->SendMessage(listBox_, redraw);
}

void FileFinder::CopyName(bool fullPath) {
    const entry* e = Current();
    if (!e)
        return;
    const Westring path(e->name());
    // Puts either the full path or only its last component on the clipboard.
    putclipline(fullPath ? path : path.filename());
}
