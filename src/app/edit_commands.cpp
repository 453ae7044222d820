#include "app/edit_commands.h"

#include "app/mainloop.h"
#include "editor/editor.h"
#include "panels/info_panel.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "tui/title.h"

int edit_current(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    Westring path;
    if (panel.visible && panel.panel_type == InfoPanel) {
        // The information panel's F4 edits the note file it shows.
        if (other_panel().archive)
            return RepaintNone;
        path = other_panel().path.AppendBackslash() + DirInfoName;
    } else {
        const entry* e =
            panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
        if (!e || e->is_directory())
            return RepaintNone;
        path = panel.full_path(e->name());
    }
    set_title(path);
    edit(path);
    for (PANEL& each : panel_base)
        if (each.visible && each.is_file_list() && !each.is_tree())
            reread_panel(each);
    if (panel.visible && panel.panel_type == InfoPanel)
        paint_panel(&panel);
    loop.CursorMoved();
    return RepaintAll;
}
