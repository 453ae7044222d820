/*
 * Handles the main loop's view keys: each command takes the current panel, sets the window title
 * to the file and, once viewing returns, tells the loop the cursor moved and asks for a full
 * repaint. A file inside an archive is first extracted to a copy through the upper layers and
 * shown in the internal viewer. Otherwise the command chosen by external_viewer runs on the entry,
 * and with no command the panel's own files go to the internal viewer.
 */
#include "app/view_commands.h"

#include "app/entry_command.h"
#include "app/mainloop.h"
#include "console/console.h"
#include "console/keys.h"
#include "core/pathresolve.h"
#include "exec/execute.h"
#include "exec/pling_subst.h"
#include "exec/run.h"
#include "exec/tmp_files.h"
#include "panels/association.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/title.h"
#include "viewer/file_viewer.h"
#include "viewer/view_panel_files.h"

using qv::current_panel;
using qv::DialogEnter;
using qv::MainLoop;
using qv::MessagesColour;
using qv::RepaintAll;
using qv::RepaintNone;

namespace {

// The command that views an entry outside qv: F3 takes the first matching
// [Viewer Associations] line, else `Viewer`; Alt-F3 and Ctrl-Shift-F3 take
// `Viewer2`.  Empty when the internal viewer serves.
Westring external_viewer(const entry& e, int key) {
    // FindAssociation fills command only when a line matches; otherwise the Viewer setting is
    // returned instead.
    Westring command;
    if (key == kbF3)
        return viewAssociations.FindAssociation(&e, command) ? command : config.Viewer;
    return config.Viewer2;
}

}  // namespace

int view_current(MainLoop& loop, int key, const _MEVENT&) {
    PANEL& panel = current_panel();
    // Only a visible file list that is not a tree has an entry to view; in every other case e
    // stays null and nothing repaints.
    const entry* e = panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
    if (!e || e->is_directory())
        return RepaintNone;
    set_title(panel.full_path(e->name()));
    if (panel.archive) {
        const Westring copy = qv::upper_layers().extract_member(panel, Westring(e->name()));
        // An empty copy means the extraction gave nothing, so the viewer is skipped, though the
        // screen still repaints.
        if (!copy.empty())
            view(copy, -1);
        loop.CursorMoved();
        return RepaintAll;
    }
    const Westring command = panel.archive ? Westring() : external_viewer(*e, key);
    // A command of blanks only counts as none, so the internal viewer takes over.
    if (!command.trim().empty())
        run_on_entry(panel, Westring(e->name()), command);
    else
        view_panel_files(panel);
    loop.CursorMoved();
    return RepaintAll;
}

int view_named_file(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    if (panel.archive)
        return RepaintNone;
    Westring name;
    if (!ask_file_name(L"View the file:", panel, name))
        return RepaintNone;
    set_title(name);
    view(name, -1);
    loop.CursorMoved();
    return RepaintAll;
}
