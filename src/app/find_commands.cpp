/*
 * Starts File Find on the current panel, passing true for Alt-Shift-F7, then repaints everything.
 */
#include "app/find_commands.h"

#include "app/mainloop.h"
#include "console/keys.h"
#include "panels/panel.h"
#include "search/file_finder.h"

int find_file_key(qv::MainLoop& loop, int key, const _MEVENT&) {
    findfile(qv::current_panel(), key == kbAltShiftF7);
    loop.CursorMoved();
    return qv::RepaintAll;
}
