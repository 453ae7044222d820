#include "panels/panel_mouse.h"

#include <algorithm>

#include "console/events.h"
#include "console/keys.h"
#include "panels/columns.h"
#include "panels/info_panel.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel_keys.h"
#include "panels/selection.h"
#include "tui/config.h"

namespace {

int side_at(int x) { return x < config.cols / 2 ? 0 : 1; }

bool on_entry_rows(int y) { return y >= 1 && y <= config.entry_rows; }
bool on_top_frame(int y) { return y == 0; }
bool on_bottom_rows(int y) { return y > config.entry_rows && y <= config.entry_rows + 3; }

bool is_press(const _MEVENT& e) {
    return e.type == _MEVENT::LeftPress || e.type == _MEVENT::LeftDrag ||
           e.type == _MEVENT::LeftDoubleClick || e.type == _MEVENT::RightPress ||
           e.type == _MEVENT::RightDrag;
}
bool is_right(const _MEVENT& e) { return e.type == _MEVENT::RightPress || e.type == _MEVENT::RightDrag; }

// Makes the panel of side current, its cursor bar taking the place of the
// other's.
void choose_panel(int side) {
    if (side == currpanel)
        return;
    show_cursor(panel_base, currpanel, false);
    make_curr(side);
}

// Moves the current panel's cursor to index, with the cursor bar.
void put_cursor(PANEL& p, int index) {
    show_cursor(panel_base, currpanel, false);
    p.quick_search = Westring();
    move_cursor(&p, index - p.current_index());
    show_cursor(panel_base, currpanel, true);
}

// A double click: as Enter on an empty command line.
void enter_entry(PANEL& p, qv::PanelKeyResult& result) {
    if (qv::enter_current_directory(p))
        qv::repaint_panel(p);
    else
        result.pending_key = kbEnter;
}

// A double click on an information panel below the start of its note
// text opens the note in the editor.
bool note_click(PANEL& p, const _MEVENT& event) {
    if (event.type != _MEVENT::LeftDoubleClick || p.dir_info_line < 0 || event.y - 1 < p.dir_info_line)
        return false;
    qv::upper_layers().edit_file(qv::other_panel(p).path.AppendBackslash() + DirInfoName, -1);
    paint_panel(&p);
    return true;
}

}  // namespace

namespace qv {

void PanelMouse::give_drag_state(PANEL& p, int index) {
    if (p.entries[index]->tagged != (drag_tag_mode_ == TagOn))
        tag(&p, index, drag_tag_mode_);
    drag_side_ = p.side();
    drag_index_ = index;
}

// A right drag reached index: it passed every entry since the last one.
void PanelMouse::drag_to(PANEL& p, int index) {
    const bool continued = drag_side_ == p.side() && drag_index_ >= 0 && drag_index_ < p.count;
    const int from = continued ? drag_index_ : index;
    const int step = index >= from ? 1 : -1;
    for (int i = from; i != index; i += step)
        give_drag_state(p, i);
    give_drag_state(p, index);
}

// A button held on the title line (up) or the rows under the entries
// (down): the cursor walks one entry at a time, pausing ScrollDelay after
// each step that scrolls the page, until the button comes up, the pointer
// leaves those rows or the end is reached.  A key that ends it is handed
// back.
int PanelMouse::auto_scroll(PANEL& p, _MEVENT event) {
    const bool right = is_right(event);
    for (;;) {
        const int direction = on_top_frame(event.y) ? -1 : 1;
        const int target = p.current_index() + direction;
        if (target < 0 || target >= p.count)
            return 0;
        const int top = p.top;
        put_cursor(p, target);
        if (right)
            give_drag_state(p, target);
        // Between pauses only input already queued is looked at.
        if (p.top == top && !CheckEvent())
            continue;
        const int key = getkey(nullptr, &event, p.top != top ? config.ScrollDelay : 0);
        if (key == 0 || key == kbShiftChange)
            continue;
        if (key != kbMouse)
            return key;
        if (event.type == _MEVENT::LeftRelease || event.type == _MEVENT::RightRelease)
            return 0;
        if (!on_top_frame(event.y) && !on_bottom_rows(event.y))
            return 0;
    }
}

int entry_at(int side, int x, int y) {
    const PANEL& p = panel_base[side];
    if (!on_entry_rows(y))
        return -1;
    const int inner = panel_inner_width();
    const int columns = p.style == StyleBrief ? 3 : p.style == StyleBriefWide ? 2 : 1;
    const int inner_x = std::clamp(x - panel_left_column(p) - 1, 0, inner - 1);
    const int column = std::min(inner_x * columns / inner, columns - 1);
    const int index = p.top + column * config.entry_rows + (y - 1);
    return index < p.count ? index : -1;
}

PanelKeyResult PanelMouse::handle(_MEVENT& event) {
    PanelKeyResult result;
    if (event.y > config.entry_rows + 3)
        return result;
    const int side = side_at(event.x);
    PANEL& p = panel_base[side];
    if (p.visible && p.panel_type == InfoPanel) {
        result.consumed = note_click(p, event);
        return result;
    }
    if (!p.visible || !p.is_file_list())
        return result;
    result.consumed = true;

    if (event.type == _MEVENT::WheelMove) {
        if (side == currpanel && p.count > 0)
            put_cursor(p, std::clamp(p.current_index() - 3 * event.wheel, 0, p.count - 1));
        return result;
    }
    if (!is_press(event))
        return result;
    if (event.type == _MEVENT::RightPress && on_top_frame(event.y)) {
        result.pending_key = kbF9;
        return result;
    }
    // Only a press that does something makes its panel current: one past
    // the last entry or a right press on the frame rows leaves the panels
    // as they are.
    if (on_top_frame(event.y) || on_bottom_rows(event.y)) {
        if (p.count == 0 || event.type == _MEVENT::RightPress)
            return result;
        choose_panel(side);
        result.pending_key = auto_scroll(p, event);
        return result;
    }
    const int index = entry_at(side, event.x, event.y);
    if (index < 0)
        return result;
    choose_panel(side);
    put_cursor(p, index);
    switch (event.type) {
    case _MEVENT::RightPress:
        tag(&p, index, TagToggle);
        drag_tag_mode_ = p.entries[index]->tagged ? TagOn : TagOff;
        drag_side_ = side;
        drag_index_ = index;
        show_cursor(panel_base, currpanel, true);
        break;
    case _MEVENT::RightDrag:
        drag_to(p, index);
        show_cursor(panel_base, currpanel, true);
        break;
    case _MEVENT::LeftDoubleClick:
        enter_entry(p, result);
        break;
    default:
        break;
    }
    return result;
}

}  // namespace qv
