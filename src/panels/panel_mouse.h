// The mouse over the panels: clicks put the cursor on an entry, a double
// click enters it, the right button tags, the frame rows scroll and the
// wheel moves the cursor.
#pragma once

#include "panels/panel.h"
#include "panels/selection.h"

struct _MEVENT;

namespace qv {
struct PanelKeyResult;

// The mouse over the panels, with what it remembers of the right button
// between events.
class PanelMouse {
public:
    // One mouse event of the main loop (getkey returned kbMouse).  Events
    // off the panels (the command line, the key bar) are not consumed.
    PanelKeyResult handle(_MEVENT& event);

private:
    void give_drag_state(PANEL& panel, int index);
    void drag_to(PANEL& panel, int index);
    int auto_scroll(PANEL& panel, _MEVENT event);

    // The tag state a right press gave, for the entries a right drag passes.
    int drag_tag_mode_ = TagOn;
    // Where the right button last was (side and entry), so that a drag
    // whose events skip rows still gives its state to every entry between.
    int drag_side_ = -1;
    int drag_index_ = -1;
};

// The entry index under screen cell (x, y) of panel side, or -1.
int entry_at(int side, int x, int y);
}  // namespace qv
