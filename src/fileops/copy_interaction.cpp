/*
 * Wraps the question and file-system error dialogs for a copy so that the progress repaint thread
 * is stopped first, and tells whether the user interrupted. A null status skips the stop.
 */
#include "fileops/copy_interaction.h"

#include "console/console.h"
#include "console/events.h"
#include "fileops/copy_status.h"
#include "fileops/fs_error.h"
#include "tui/msgbox.h"

char copy_question(copy_status* status, const Westring& message, const Westring& name, char flags) {
    if (status)
        status->StopUpdate();
    return error(message, name, flags);
}

void copy_fs_error(copy_status* status, int& err, bool& done, const Westring& source,
                   const Westring& target) {
    if (status)
        status->StopUpdate();
    fs_error(err, done, source, target);
}

// Esc is checked only when there is a console.
bool copy_interrupted() { return break_status == 2 || (console && check_esc()); }
