/*
 * Command handlers for keys that act on the current panel's entry: scrolling its name sideways,
 * copying or pasting its name or path, switching the panel style and opening a file window. Each
 * handler returns a repaint code that tells the main loop what to redraw. Most handlers first call
 * shown_current_entry, so they do nothing while the panel is hidden or has no current entry. The
 * sideways shift is kept in the panel's name_shift and name_shift_entry fields, so it lasts only
 * while the cursor stays on the same index.
 */
#include "app/panel_commands.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "app/history_commands.h"
#include "app/mainloop.h"
#include "console/keys.h"
#include "core/shell_window.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "tui/clipboard.h"
#include "tui/config.h"

using qv::current_panel;
using qv::upper_layers;

namespace {

// The entry under the current panel's cursor, when the panel is shown.
const entry* shown_current_entry() {
    const PANEL& p = current_panel();
    return p.visible ? p.current() : nullptr;
}

// Rows of a tree panel get their path from the upper layers; other panels build it from the
// entry's name.
Westring entry_path(PANEL& p, const entry& e) {
    if (p.is_tree())
        return upper_layers().tree_row_path(p, e);
    return p.full_path(e.name());
}

// Scrolls the current entry's name by delta characters; the shift belongs
// to the entry and starts from 0 on another one.
void shift_name(int delta) {
    PANEL& p = current_panel();
    const entry* e = shown_current_entry();
    if (!e || !p.is_file_list())
        return;
    // Moving the cursor to another entry drops the old shift, so each entry starts unshifted.
    if (p.name_shift_entry != p.current_index()) {
        p.name_shift = 0;
        p.name_shift_entry = p.current_index();
    }
    // A name of length 3 gives a range of 0..2, so a shift of 2 plus 1 clamps back to 2; an empty
    // name gives 0.
    const int longest = std::max(static_cast<int>(std::wcslen(e->name())) - 1, 0);
    p.name_shift = std::clamp(p.name_shift + delta, 0, longest);
    // Redraws the cursor row itself, which is why the handler returns RepaintNone.
    show_cursor(panel_base, currpanel, true);
}

}  // namespace

namespace qv {

int panel_style(MainLoop& loop, int key, const _MEVENT&) {
    // Relies on the five key codes and the five styles running in the same order, so Alt-Shift-F3
    // gives StyleBrief + 2.
    set_style(&current_panel(), StyleBrief + (key - kbAltShiftF1));
    loop.CursorMoved();
    return RepaintNone;
}

int cursor_left(MainLoop& loop, int, const _MEVENT&) {
    // On an empty command line the arrow keys scroll the name instead of moving the line's cursor.
    if (loop.Line().empty()) {
        shift_name(-1);
        return RepaintNone;
    }
    loop.Line().left();
    return RepaintCommandLine;
}

int cursor_right(MainLoop& loop, int, const _MEVENT&) {
    if (loop.Line().empty()) {
        shift_name(1);
        return RepaintNone;
    }
    loop.Line().right();
    return RepaintCommandLine;
}

int paste_entry_path(MainLoop& loop, int, const _MEVENT&) {
    const entry* e = shown_current_entry();
    if (!e)
        return RepaintNone;
    CLPaste(loop.Line(), entry_path(current_panel(), *e), config.CmdChar);
    return RepaintCommandLine;
}

int copy_entry_path(MainLoop&, int, const _MEVENT&) {
    if (const entry* e = shown_current_entry())
        putclipline(entry_path(current_panel(), *e));
    return RepaintNone;
}

int copy_entry_name(MainLoop&, int, const _MEVENT&) {
    if (const entry* e = shown_current_entry())
        putclipline(Westring(e->name()));
    return RepaintNone;
}

int entry_name_or_prefix_search(MainLoop& loop, int key, const _MEVENT& event) {
    const CommandLine& line = loop.Line();
    // The cursor > 0 test keeps the index off -1. With "ls" typed and the cursor at 2, 's' is
    // alphanumeric, so the key searches the history.
    if (line.cursor() > 0 && std::iswalnum(static_cast<wint_t>(line.text()[line.cursor() - 1])))
        return prefix_search(loop, key, event);
    const entry* e = shown_current_entry();
    if (!e)
        return RepaintNone;
    if (key == kbCtrlShiftEnter) {
        putclipline(Westring(e->name()));
        return RepaintNone;
    }
    CLPaste(loop.Line(), Westring(e->name()), config.CmdChar);
    return RepaintCommandLine;
}

int open_file_window(MainLoop&, int, const _MEVENT&) {
    PANEL& p = current_panel();
    // No window for a hidden panel, a panel that is not a file list, or a panel inside an archive.
    if (!p.visible || !p.is_file_list() || p.archive)
        return RepaintNone;
    const entry* e = p.current();
    // A tree panel with a row under the cursor uses that row's path; otherwise the panel's own
    // path is used.
    const Westring directory = p.is_tree() && e ? entry_path(p, *e) : p.path;
    OpenShellWindow(directory, config.PathAppend,
                    [](const Westring& command) { return upper_layers().run_command(command); });
    return RepaintNone;
}

}  // namespace qv
