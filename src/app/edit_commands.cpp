#include "app/edit_commands.h"

#include "app/mainloop.h"
#include "editor/editor.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/title.h"

using qv::MainLoop;
using qv::RepaintAll;
using qv::RepaintNone;
using qv::current_panel;
using qv::reread_panel;

int edit_current(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    const entry* e = panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
    if (!e || e->is_directory())
        return RepaintNone;
    const Westring path = panel.full_path(e->name());
    set_title(path);
    edit(path);
    for (PANEL& each : panel_base)
        if (each.visible && each.is_file_list() && !each.is_tree())
            reread_panel(each);
    loop.CursorMoved();
    return RepaintAll;
}
