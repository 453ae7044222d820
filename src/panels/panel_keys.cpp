/*
 * Routes each key of the main loop to the panels. PanelKeys::handle first takes mouse events,
 * Ctrl+digit stored directories and the keys that act on both panels. It hands the rest to
 * tree_panel_key for a tree, or to file_panel_key and then other_file_panel_key for a visible file
 * list. Cursor moves go through movement, which hides the cursor bar, ends the quick search,
 * moves, and shows the bar again. A key the panels do not take comes back with consumed false, and
 * a key they produce for the main loop comes back as pending_key.
 */
#include "panels/panel_keys.h"

#include <algorithm>
#include <cstdlib>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "core/nls.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/quick_search.h"
#include "panels/read_panel.h"
#include "panels/selection.h"
#include "panels/stored_paths.h"
#include "panels/swap.h"
#include "panels/tree_panel_keys.h"
#include "tui/config.h"

using namespace qv;

namespace {

// The toolkit's second modifier (Num Lock on common keyboards): Ctrl+3
// and Ctrl+9 with it are keypad digits, not Ctrl-PgDn and Ctrl-PgUp.
constexpr unsigned NumLockState = 0x10;

PANEL& cur() { return current_panel(); }

// A visible panel that lists files (not information, not a tree).
bool is_file_panel(const PANEL& p) { return p.visible && p.is_file_list() && !p.is_tree(); }

// The six keys that a tree panel hands to file_panel_key rather than to tree_panel_key.
bool is_movement_key(int key) {
    return key == kbUp || key == kbDown || key == kbPgUp || key == kbPgDn || key == kbHome || key == kbEnd;
}

bool any_panel_visible() { return panel_base[0].visible || panel_base[1].visible; }

bool shift_held(const _MEVENT& event) { return event.shift & ShiftMask; }

// How far PgUp and PgDn move: three columns of entries in Brief, one
// column otherwise.
int page_step(const PANEL& p) { return p.style == StyleBrief ? 3 * config.entry_rows : config.entry_rows; }

// Runs a movement of the current panel: the cursor bar comes off before
// and back on after; every movement ends the quick search.
template <typename Move>
void movement(Move move) {
    PANEL& p = cur();
    // An empty panel has no cursor bar, so the key does nothing, though the caller still counts it
    // as taken.
    if (p.count == 0)
        return;
    show_cursor(panel_base, currpanel, false);
    p.quick_search = Westring();
    move(p);
    show_cursor(panel_base, currpanel, true);
}

void page_up(PANEL& p) {
    const int P = page_step(p);
    // On the first page there is nothing to scroll, so the cursor just goes to the first entry.
    if (p.top == 0) {
        move_cursor(&p, -p.current_index());
        return;
    }
    // The page moves back P entries while the cursor keeps its index. For example, top 5, P 20,
    // cursor 3 (index 8) gives top -15 and cursor 23, and the correction below gives cursor 8 and
    // top 0, still index 8.
    p.top -= P;
    p.cursor += P;
    if (p.top < 0) {
        p.cursor += p.top;
        p.top = 0;
    }
    // The cursor is kept within the first P rows of the page.
    if (p.cursor >= P)
        p.cursor = P - 1;
    paint_panel(&p);
}

void page_down(PANEL& p) {
    const int P = page_step(p);
    // When the last entry is already on the page, only the cursor moves, to the last entry.
    if (p.top + P >= p.count) {
        move_cursor(&p, p.count - 1 - p.current_index());
        return;
    }
    const int index = p.current_index();
    p.top += P;
    p.cursor -= P;
    // Near the end the page is pulled back so it ends on the last entry, and the cursor comes from
    // the saved index. For example, count 50, P 20, top 25, cursor 2 (index 27) gives top 45, then
    // top 30, cursor -3, clamped to 0 on entry 30.
    if (p.top + P > p.count) {
        p.top = std::max(p.count - P, 0);
        p.cursor = index - p.top;
    }
    if (p.cursor < 0)
        p.cursor = 0;
    paint_panel(&p);
}

// Brief and Brief-Wide: one column of entries back or on.
void column_left(PANEL& p) {
    const int E = config.entry_rows;
    // When a whole column lies before the page and the cursor is in the first column, the page
    // scrolls back a column and the bar keeps its place on screen. Otherwise the cursor steps back
    // E entries, but not past the first entry.
    if (p.top >= E && p.cursor < E) {
        p.top -= E;
        paint_panel(&p);
    } else {
        move_cursor(&p, -std::min(E, p.current_index()));
    }
}

void column_right(PANEL& p) {
    const int E = config.entry_rows;
    // The page scrolls a column on only when an entry E further exists and the cursor is in the
    // last column of the page. Otherwise the cursor itself moves E.
    if (p.current_index() + E < p.count && p.cursor >= p.page_size - E) {
        p.top += E;
        paint_panel(&p);
    } else {
        move_cursor(&p, E);
    }
}

void go_to(PANEL& p, const Westring& dir) {
    // A directory that cannot be entered leaves the panel as it was.
    if (!ChangeVirtualWD(p, dir))
        return;
    change_dir(p.side(), Westring(), false, 0, 0);
    repaint_panel(p);
}

// Ctrl-_: the previous directory with its cursor and page.
void back_to_last(PANEL& p) {
    if (p.last_directory.empty())
        return;
    // Taken as copies, so they keep the old values whatever changing directory does to the panel's
    // last_* fields.
    const Westring dir = p.last_directory;
    const int top = p.last_top, cursor = p.last_cursor;
    // When the newest history entry is this same directory, it is dropped first.
    if (DirectoryHistory.Count() > 0 && fncompare(DirectoryHistory.GetLast()->c_str(), dir.c_str()) == 0)
        DirectoryHistory.DestroyCurrent();
    if (!ChangeVirtualWD(p, dir))
        return;
    change_dir(p.side(), Westring(), false, top, cursor);
    // The directory may have fewer entries than when it was left. A top past the end goes to 0,
    // and the cursor goes to the last entry on the page, or to 0 when the directory is empty.
    if (p.top >= p.count)
        p.top = 0;
    if (p.top + p.cursor >= p.count)
        p.cursor = std::max(p.count - 1 - p.top, 0);
    repaint_panel(p);
}

void toggle_hidden_files() {
    config.Hidden = !config.Hidden;
    // A hidden panel is read when it shows again, not with the old choice.
    for (PANEL& p : panel_base)
        if (p.is_file_list())
            read_panel(&p);
    for (PANEL& p : panel_base)
        repaint_panel(p);
}

void switch_panel() {
    const int other = 1 - currpanel;
    // Tab does nothing when only the current panel shows; when neither shows, it still switches.
    if (!panel_base[other].visible && cur().visible)
        return;
    show_cursor(panel_base, currpanel, false);
    make_curr(other);
    show_cursor(panel_base, currpanel, true);
}

// Ctrl+digit and Ctrl-Shift+digit.  True when the key ends here.
bool stored_directory_key(int key, const _MEVENT& event, PanelKeyResult& result) {
    const int slot = CtrlDigitValue(key);
    // A tree panel stores and enters no directory of its own; the other panel's is used.
    PANEL& p = cur().is_tree() ? other_panel() : cur();
    if (key & kbShiftFlag) {
        store_path(p, slot);
        return true;
    }
    // The key goes on to the Num Lock and PgUp/PgDn cases only when enter_stored_path returns 0.
    if (enter_stored_path(p, slot, L"Invalid Directory") != 0)
        return true;
    if (event.shift & NumLockState)
        return true;
    // Ctrl+3 and Ctrl+9 double as Ctrl-PgDn and Ctrl-PgUp and come back as pending_key. Any other
    // slot is left unconsumed for the main loop.
    if (slot == 3 || slot == 9)
        result.pending_key = slot == 3 ? kbCtrlPgDn : kbCtrlPgUp;
    return slot == 3 || slot == 9;
}

}  // namespace

namespace qv {

// Keys that act on the current file panel; false when key is none of them.
bool PanelKeys::file_panel_key(int key, const _MEVENT& event) {
    PANEL& p = cur();
    // Keys that break out of the switch get the panel repainted at the end; keys that return
    // inside do their own painting or none.
    switch (key) {
    case kbUp:
        movement([](PANEL& q) { move_cursor(&q, -1); });
        return true;
    case kbDown:
        movement([](PANEL& q) { move_cursor(&q, 1); });
        return true;
    case kbPgUp:
        movement(page_up);
        return true;
    case kbPgDn:
        movement(page_down);
        return true;
    case kbHome:
        movement([](PANEL& q) { move_cursor(&q, -q.current_index()); });
        return true;
    case kbEnd:
        movement([](PANEL& q) { move_cursor(&q, q.count - 1 - q.current_index()); });
        return true;
    case kbIns:
        // Ins toggles the tag of the cursor entry and then steps down, so held Ins tags a run of
        // entries.
        tag(&p, p.current_index(), TagToggle);
        movement([](PANEL& q) { move_cursor(&q, 1); });
        return true;
    case kbGreyPlus:
    case kbCtrlT:
        wild_tag(&p, TagOn, shift_held(event), tag_mask_);
        break;
    case kbGreyMinus:
    case kbCtrlY:
        wild_tag(&p, TagOff, shift_held(event), tag_mask_);
        break;
    case kbGreyStar:
        tag_all(&p, TagToggle, shift_held(event));
        break;
    case kbCtrlGreyPlus:
    case kbCtrlShiftGreyPlus:
        // Shift counts whether it is part of the key code or only in the event's modifier state.
        tag_all(&p, TagOn, key == kbCtrlShiftGreyPlus || shift_held(event));
        break;
    case kbCtrlGreyMinus:
    case kbCtrlShiftGreyMinus:
        tag_all(&p, TagOff, true);
        break;
    case kbAltGreyPlus:
        restore_selection(&p);
        break;
    case kbCtrlPgUp:
        change_dir(p.side(), L"..");
        break;
    case kbCtrlPgDn:
        // Ctrl-PgDn enters the cursor entry as a directory; failing that, it tries it as an
        // archive.
        if (!enter_current_directory(p))
            enter_archive(p);
        break;
    case kbCtrlBackslash:
        go_to(p, L"/");
        return true;
    case kbCtrlShiftBackslash:
        go_to(p, other_panel().path);
        return true;
    case kbCtrlMinus:
        back_to_last(p);
        return true;
    case kbCtrlG:
        if (goto_link_target(p))
            repaint_panel(p);
        return true;
    case kbAltHome:
        // Without HOME set, the key is still taken and nothing happens.
        if (const char* home = std::getenv("HOME"))
            go_to(p, Westring(home));
        return true;
    case kbCtrlR:
        if (config.CtrlRDriveChng)
            return false;  // the mount-point chooser's key then
        reread_panel(p);
        break;
    default:
        return false;
    }
    repaint_panel(p);
    return true;
}

}  // namespace qv

namespace {

bool brief_style(const PANEL& p) { return p.style == StyleBrief || p.style == StyleBriefWide; }

// The keys of a file panel that share their meaning with the command line
// or the quick search; false when the key is not the panel's this time.
bool other_file_panel_key(PANEL& p, int key, bool command_line_empty) {
    switch (key) {
    case kbEnter:
        // Enter belongs to the panel only when the command line is empty and the cursor entry
        // could be entered as a directory. Otherwise the main loop runs it.
        if (!command_line_empty || !enter_current_directory(p))
            return false;
        repaint_panel(p);
        return true;
    case kbLeft:
    case kbRight:
        // Left and Right move by columns only in the Brief styles; in any other style they are
        // left to the main loop.
        if (!brief_style(p))
            return false;
        movement(key == kbLeft ? column_left : column_right);
        return true;
    case kbAltRight:
        // Alt-Right completes the quick search only while one is under way.
        if (p.quick_search.empty())
            return false;
        seek_autofill(&p);
        return true;
    case kbAltUp:
    case kbAltDown: {
        const int direction = key == kbAltUp ? SeekBackward : SeekForward;
        // With a quick search under way, Alt-Up and Alt-Down step to the previous or next match.
        // Without one, they jump to the previous or next tagged entry.
        if (!p.quick_search.empty())
            seek_step(&p, 0, direction);
        else
            movement([direction](PANEL& q) { goto_tagged(&q, direction); });
        return true;
    }
    case kbAltBackspace:
        seek_backspace(&p);
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace qv {

void move_cursor_to(int index) {
    // index is clamped into the listing, so 100 in a 40-entry panel goes to 39. movement returns
    // first on an empty panel, so the clamp never gets the bounds 0 and -1.
    movement([index](PANEL& p) { move_cursor(&p, std::clamp(index, 0, p.count - 1) - p.current_index()); });
}

}  // namespace qv

void hide_panels() {
    // Both panels hidden means Ctrl-O shows them again. It shows those that were showing when
    // hidden, or both when neither was.
    if (!any_panel_visible()) {
        const bool none_was_shown = panel_base[0].was_hidden && panel_base[1].was_hidden;
        for (PANEL& p : panel_base) {
            p.visible = none_was_shown || !p.was_hidden;
            show_panel_window(p);
        }
        // A zero zone gives up the console's selection area while panels cover the screen.
        console->SetSelectionZone(0, 0, 0, 0);
        show_cursor(panel_base, currpanel, true);
        return;
    }
    for (PANEL& p : panel_base) {
        // was_hidden records which panels were already off, so the next Ctrl-O brings back only
        // the others.
        p.was_hidden = !p.visible;
        p.visible = false;
        show_panel_window(p);
    }
    // The whole screen above the two bottom rows becomes the selection zone.
    console->SetSelectionZone(0, 0, config.cols, config.rows - 2);
}

namespace qv {

void toggle_panel(int side) {
    PANEL& p = panel_base[side];
    p.visible = !p.visible;
    show_panel_window(p);
    if (!p.visible && side == currpanel && panel_base[1 - side].visible)
        make_curr(1 - side);
    show_cursor(panel_base, currpanel, true);
}

void toggle_other_panel() { toggle_panel(1 - currpanel); }

PanelKeyResult PanelKeys::handle(int key, _MEVENT& event, bool command_line_empty) {
    PanelKeyResult result;
    // consumed starts true; the branches below clear it for keys left to the main loop.
    result.consumed = true;
    PANEL& p = cur();

    // Mouse events go to the PanelMouse before any key table, whichever panel is current.
    if (key == kbMouse)
        return mouse_.handle(event);
    if (IsCtrlDigit(key)) {
        result.consumed = stored_directory_key(key, event, result);
        return result;
    }
    switch (key) {
    case kbTab:
    case kbShiftTab:
        switch_panel();
        return result;
    case kbCtrlU:
        swap_panels();
        return result;
    case kbCtrlP:
        toggle_other_panel();
        return result;
    case kbCtrlF1:
    case kbCtrlF2:
        toggle_panel(key == kbCtrlF1 ? 0 : 1);
        return result;
    case kbCtrlO:
        hide_panels();
        return result;
    case kbCtrlH:
        toggle_hidden_files();
        return result;
    case kbAltF5:
        storepop(&p);
        return result;
    case kbEsc:
        // Only plain Esc on an empty command line with EscPanelSwitch set hides the panels. Every
        // other Esc is left to the main loop.
        if (event.shift & ControlMask) {
            result.consumed = false;  // the main loop pastes the left directory
        } else if (!command_line_empty || !config.EscPanelSwitch) {
            seek_clear(&p);
            result.consumed = false;  // the main loop empties its line
        } else {
            hide_panels();
        }
        return result;
    default:
        break;
    }

    // A visible tree panel shares only the six movement keys with the file list.
    if (p.visible && p.is_tree()) {
        if (key == kbEnter && !command_line_empty)
            result.consumed = false;  // the command line's Enter
        else
            result.consumed = is_movement_key(key) ? file_panel_key(key, event) : tree_panel_key(p, key);
        return result;
    }
    // Information panels and hidden panels take no further keys.
    if (!is_file_panel(p)) {
        result.consumed = false;
        return result;
    }
    if (file_panel_key(key, event))
        return result;

    result.consumed = other_file_panel_key(p, key, command_line_empty);
    return result;
}

PanelKeyResult panel_quick_search_key(int key, _MEVENT& event) {
    PanelKeyResult result;
    PANEL& p = cur();
    // An unchanged key had no Alt. Control codes and values outside 16 bits are not searched for,
    // and a hidden current panel leaves the key unconsumed.
    const int plain = un_alt(key);
    if (plain == key || plain < 32 || plain >= 0x10000 || !p.visible)
        return result;
    result.consumed = true;
    // Alt-L on an information panel is its own key, and does nothing.
    if (is_file_panel(p))
        result.pending_key = name_seek(&p, static_cast<wchar_t>(plain), &event);
    return result;
}

}  // namespace qv
