#include "app/view_commands.h"

#include "app/mainloop.h"
#include "panels/panel.h"
#include "tui/title.h"
#include "viewer/view_panel_files.h"

int view_current(MainLoop& loop, int, const _MEVENT&) {
    PANEL& panel = current_panel();
    const entry* e = panel.visible && panel.is_file_list() && !panel.is_tree() ? panel.current() : nullptr;
    if (!e || e->is_directory())
        return RepaintNone;
    set_title(panel.full_path(e->name()));
    view_panel_files(panel);
    loop.CursorMoved();
    return RepaintAll;
}
