#include "app/edit_commands.h"

#include "app/entry_command.h"
#include "app/mainloop.h"
#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "console/keys.h"
#include "core/nls.h"
#include "editor/editor.h"
#include "panels/association.h"
#include "panels/info_panel.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/read_panel.h"
#include "tui/config.h"
#include "tui/title.h"

using qv::current_panel;
using qv::InfoPanel;
using qv::MainLoop;
using qv::other_panel;
using qv::RepaintAll;
using qv::RepaintNone;
using qv::reread_panel;

namespace {

// The command that edits an entry outside qv: F4 takes the first matching
// [Editor Associations] line, else `Editor`; Alt-F4 and Ctrl-Shift-F4 take
// `Editor2`.  Empty when the internal editor serves.
Westring external_editor(const entry& e, int key) {
    Westring command;
    if (key == kbF4)
        return editAssociations.FindAssociation(&e, command) ? command : config.Editor;
    return config.Editor2;
}

// The file may have changed, or a new one may have been saved.
void reread_file_panels() {
    for (PANEL& each : panel_base)
        if (each.visible && each.is_file_list() && !each.is_tree())
            reread_panel(each);
}

// The member is edited as its extracted copy, which goes back into the
// archive as soon as the editor closes.
void edit_member(PANEL& panel, Archive& archive, const Westring& name) {
    const Westring copy = archive.TmpExtractFile(name);
    if (copy.empty())
        return;
    edit(copy);
    bool written = false;
    archive.UpdateTmpFile(&written);
    if (written)
        ArchiveReload(panel);
    reread_panel(panel);
}

// The information panel's F4 edits the note file it shows, in the
// internal editor, and shows the note again afterwards.
int edit_directory_note(MainLoop& loop, PANEL& panel) {
    if (other_panel().archive)
        return RepaintNone;
    const Westring path = other_panel().path.AppendBackslash() + DirInfoName;
    set_title(path);
    edit(path);
    reread_file_panels();
    paint_panel(&panel);
    loop.CursorMoved();
    return RepaintAll;
}

}  // namespace

int edit_current(MainLoop& loop, int key, const _MEVENT&) {
    PANEL& panel = current_panel();
    if (panel.visible && panel.panel_type == InfoPanel)
        return edit_directory_note(loop, panel);
    const entry* e = panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
    if (!e || e->is_directory())
        return RepaintNone;
    const Westring path = panel.full_path(e->name());
    set_title(path);
    if (Archive* archive = panel_archive(panel)) {
        edit_member(panel, *archive, Westring(e->name()));
        loop.CursorMoved();
        return RepaintAll;
    }
    const Westring command = external_editor(*e, key);
    if (!command.trim().empty())
        run_on_entry(panel, Westring(e->name()), command);
    else
        edit(path);
    reread_file_panels();
    loop.CursorMoved();
    return RepaintAll;
}

int edit_named_file(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    if (panel.archive)
        return RepaintNone;
    Westring path;
    if (!ask_file_name(L"Edit the file:", panel, path))
        return RepaintNone;
    set_title(path);
    if (!config.Editor.trim().empty())
        run_on_entry(panel, path, config.Editor);
    else
        edit(path);
    reread_file_panels();
    const int slash = path.rchr(L'/');
    if (slash >= 0 && fncompare(path.left(slash == 0 ? 1 : slash).c_str(), panel.path.c_str()) == 0)
        goto_fname(&panel, path.mid(slash + 1).c_str());
    loop.CursorMoved();
    return RepaintAll;
}
