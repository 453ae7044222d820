/*
 * Implements the F2 and Shift-F2 user menu handlers and the handler that edits the main menu file.
 * Both handlers ask the main loop for a full repaint afterwards.
 */
#include "app/user_menu_commands.h"

#include <cerrno>

#include "app/mainloop.h"
#include "console/keys.h"
#include "core/oserror.h"
#include "core/qvfilename.h"
#include "editor/editor.h"
#include "exec/user_menu.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/msgbox.h"
#include "tui/program_files.h"
#include "tui/title.h"

using qv::MainLoop;
using qv::QVUserMenu;
using qv::RepaintAll;

int open_user_menu(MainLoop& loop, int key, const _MEVENT&) {
    // Shift-F2 passes true, which limits the menu to the main one.
    user_menu(currpanel, key == kbShiftF2);
    loop.CursorMoved();
    return RepaintAll;
}

int edit_user_menu(MainLoop& loop, int, int) {
    const Westring path = QVFilename(QVUserMenu);
    // The user edits a copy of his own, never the shared example.
    const int err = CopyExampleMenu(QVFilename(QVUserMenu, 1), path);
    // EEXIST (the file exists) and ENOENT (no such file) pass silently; other errors are shown,
    // and the editor opens either way.
    if (err != 0 && err != EEXIST && err != ENOENT)
        error(GetOSErrorMessage(err), path);
    set_title(path);
    edit(path);
    loop.CursorMoved();
    return RepaintAll;
}
