/*
 * Lets the viewer walk through a panel's files. view_panel_files views the current entry, and each
 * Alt-Up or Alt-Down that closes the viewer picks the neighbouring entry that is not a directory
 * and views it, or shows a short message when none is left. After every view the entry's size and
 * time are read again with stat, and at the end the panel cursor moves to the entry viewed last.
 */
#include "viewer/view_panel_files.h"

#include <sys/stat.h>

#include "console/keys.h"
#include "core/thread.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/msgbox.h"
#include "tui/win.h"
#include "viewer/file_viewer.h"

namespace {

constexpr int NoMoreFilesMs = 500;

// The next entry from index in direction step that is not a directory, or
// -1.
int next_file(const PANEL& panel, int index, int step) {
    for (int i = index + step; i >= 0 && i < panel.count; i += step)
        if (!panel.entries[i]->is_directory())
            return i;
    return -1;
}

void show_no_more_files() {
    const int attr = config.Colours[qv::MessagesColour];
    Win box(-1, -2, 18, 5, attr, attr);
    box.PutCentre(1, Westring(L"No more files"));
    // The message box is a local, so it stays up only for this pause.
    DosSleep(NoMoreFilesMs);
}

void reread_size_and_time(const PANEL& panel, entry& e) {
    struct stat st;
    // When stat fails the entry keeps its old size and time.
    if (::stat(panel.full_path(e.name()).ToUTF8().c_str(), &st) != 0)
        return;
    e.size = static_cast<std::uint64_t>(st.st_size);
    e.time = TimeStamp(st.st_mtim);
}

}  // namespace

void view_panel_files(PANEL& panel) {
    if (!panel.current())
        return;
    if (panel.archive) {
        error(L"Viewing inside archives is not available yet", Westring(), qv::MessageInfo);
        return;
    }
    int index = panel.current_index();
    for (;;) {
        entry& e = *panel.entries[index];
        // The key that closed the viewer decides whether the walk goes on.
        const int key = view(panel.full_path(e.name()), e.match_position);
        reread_size_and_time(panel, e);
        if (key != kbAltUp && key != kbAltDown)
            break;
        const int next = next_file(panel, index, key == kbAltUp ? -1 : 1);
        if (next < 0)
            show_no_more_files();
        else
            index = next;
    }
    // The cursor is moved by the distance from the current index to the entry viewed last.
    move_cursor(&panel, index - panel.current_index());
}
