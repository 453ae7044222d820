// The panel keys of the main loop: cursor movement, directories, tagging,
// the quick search, panel visibility and stored directories.  The main
// loop hands each key (and each mouse event) here before its own table.
#pragma once

#include "core/westring.h"
#include "panels/panel_mouse.h"

struct _MEVENT;

namespace qv {
struct PanelKeyResult {
    // The key was a panel key and has been handled.
    bool consumed = false;
    // A key the panels read or produced that the main loop must handle next
    // as if it had just been read (the key that ended a quick search, Enter
    // for a double click on a file, F9 for a right click on a title line);
    // 0 when none.  For kbMouse the record is in the event passed in.
    int pending_key = 0;
};

// The panel keys, with what they remember from one key to the next.
class PanelKeys {
public:
    // One key of the main loop.  command_line_empty tells the keys that
    // share their meaning with the command line (Esc, Enter) whether it is
    // empty.  event carries the modifier state the key came with (and for
    // kbMouse the mouse record, see PanelMouse).
    PanelKeyResult handle(int key, _MEVENT& event, bool command_line_empty);

private:
    bool file_panel_key(int key, const _MEVENT& event);

    PanelMouse mouse_;
    // The mask Select and Unselect Group offer next.
    Westring tag_mask_{L"*"};
};

// The last step of the main loop's dispatch: an Alt+character that no
// table took starts the quick search in the current panel.  The key that
// ended a sticky search comes back as pending_key.
PanelKeyResult panel_quick_search_key(int key, _MEVENT& event);
}  // namespace qv

// Panels off and on (Ctrl-O): hides the visible panels, remembering them,
// and makes the screen above the command line the console's selection
// zone; when both are hidden shows the remembered ones again.
void hide_panels();

namespace qv {
// Shows or hides the panel that is not current (Ctrl-P).
void toggle_other_panel();
// Shows or hides one panel (Ctrl-F1, Ctrl-F2); when the current one goes
// and the other shows, the other becomes current.
void toggle_panel(int side);

// Moves the cursor of the current panel to index, with the cursor bar.
void move_cursor_to(int index);
}  // namespace qv
