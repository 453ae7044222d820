/*
 * Turns the copy and move keys into flags, then hands the work to the archive layer when either
 * panel shows an archive, otherwise to the file layer.
 */
#include "app/copy_commands.h"

#include "app/mainloop.h"
#include "archive/archive_commands.h"
#include "console/keys.h"
#include "fileops/file_copy_move.h"
#include "panels/panel.h"

int copy_or_move(qv::MainLoop&, int key, const _MEVENT&) {
    int flags = 0;
    // F6 and Shift-F6 move; F5 and Shift-F5 copy.
    if (key == kbF6 || key == kbShiftF6)
        flags |= CopyMoveMove;
    // Shift-F6, for example, sets both CopyMoveMove and CopyMoveOwnName.
    if (key == kbShiftF5 || key == kbShiftF6)
        flags |= CopyMoveOwnName;
    // The panels repaint themselves when the command re-reads them.
    if (qv::current_panel().archive || qv::other_panel().archive)
        archive_copy_move(panel_base, currpanel, flags & CopyMoveMove);
    else
        file_copy_move(currpanel, flags);
    return qv::RepaintNone;
}
