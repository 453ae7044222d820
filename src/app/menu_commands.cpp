/*
 * Routes what the menu bar returns to code that runs it. open_menu gives the menu each panel's
 * file-list flag, style and sort order, then sends the result one of two ways: values from
 * kbMenuCommand up are command numbers looked up in menu_commands, and smaller nonzero values are
 * keys passed to the loop's Dispatch as if typed. menu_result_available applies the same split to
 * decide which entries are enabled. A table row names a left command number and an optional right
 * one, so one function serves both panels through its side argument.
 */
#include "app/menu_commands.h"

#include <iterator>

#include "app/attribute_commands.h"
#include "app/configure.h"
#include "app/key_bindings.h"
#include "app/mainloop.h"
#include "app/screen_size.h"
#include "app/settings_dialogs.h"
#include "app/user_menu_commands.h"
#include "archive/archive_commands.h"
#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "panels/filter_dialog.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/confirmations_dialog.h"
#include "tui/menu.h"

using namespace qv;

namespace {

// Command numbers sit above kbMenuCommand, so any result at or above that base is a command number
// and anything below it is a key; for example cmd(0x12) is kbMenuCommand + 18.
constexpr int cmd(int n) { return kbMenuCommand + n; }

// Keys of the menus that the panels take (panels/panel_keys.h) rather than
// the loop's table.
constexpr int panel_menu_keys[] = {kbCtrlF1, kbCtrlF2, kbAltF5, kbCtrlU, kbCtrlO};

using MenuCommand = int (*)(MainLoop& loop, int side, int value);

// One row can answer two menu entries: a match on left runs the function with side 0, and a match
// on a nonzero right runs it with side 1, each time passing the row's value.
struct MenuCommandRow {
    int left;   // command number for the left panel (or the only one)
    int right;  // for the right panel; 0 when the command has no side
    MenuCommand run;
    int value;  // passed to run: a sort order, a style, a key
};

// Runs the key as if typed.
int as_key(MainLoop& loop, int, int key) {
    _MEVENT event;
    // Dispatch already requests the repaint that any bound command returns, so this function has
    // nothing more to ask for.
    loop.Dispatch(key, event);
    return RepaintNone;
}

int sort_panel(MainLoop& loop, int side, int sort) {
    PANEL& p = panel_base[side];
    // SortReverse is not an order of its own: it flips whatever order the panel has now, while
    // every other value replaces that order.
    set_sort(&p, sort == SortReverse ? reversed_sort(p.sort_order) : sort);
    // The re-sorted listing is drawn without the cursor bar, so the next turn must draw it again.
    loop.CursorMoved();
    return RepaintNone;
}

int style_panel(MainLoop& loop, int side, int style) {
    set_style(&panel_base[side], style);
    loop.CursorMoved();
    // A tree style makes the prompt and title show the other panel's directory, so the key bar,
    // prompt and title are all repainted.
    return RepaintAll;
}

int reread(MainLoop& loop, int side, int) {
    PANEL& p = panel_base[side];
    // A hidden panel is neither reread nor repainted, and the menu entry then does nothing.
    if (p.visible) {
        reread_panel(p);
        repaint_panel(p);
        loop.CursorMoved();
    }
    return RepaintNone;
}

int filter(MainLoop& loop, int side, int value) {
    // The panel is reread only when edit_filter returns true; value goes on to reread, which
    // ignores it.
    if (edit_filter(side))
        reread(loop, side, value);
    return RepaintNone;
}

int configuration(MainLoop& loop, int, int) {
    if (edit_config(loop)) {
        panel_refresh();
        loop.CursorMoved();
    }
    return RepaintAll;
}

int colours(MainLoop& loop, int, int) {
    // Only a zero result rebuilds the screen, and the panel windows are removed before they are
    // rebuilt.
    if (change_colours() == 0) {
        loop.remove_panels();
        loop.rebuild_panels();
    }
    return RepaintAll;
}

int confirmations(MainLoop&, int, int) {
    edit_confirmations();
    return RepaintNone;
}

// Ctrl-H, and the process follows the current panel's directory.
int hidden_files(MainLoop& loop, int side, int) {
    as_key(loop, side, kbCtrlH);
    follow_current_directory();
    return RepaintNone;
}

// The options that only change what the next turn or command shows.
int toggle_option(MainLoop&, int, int which) {
    // which indexes this array: the rows pass 0 for PathPrompt and 1 for TagDirs. PathPrompt
    // changes the prompt, so everything is repainted.
    bool Config::*const options[] = {&Config::PathPrompt, &Config::TagDirs};
    config.*options[which] = !(config.*options[which]);
    return RepaintAll;
}

int thousand_separator(MainLoop& loop, int, int) {
    config.ThousandSep = !config.ThousandSep;
    // The separator shows in the panels' numbers, so every panel is painted again, which also
    // clears the cursor bar.
    paint_panels();
    loop.CursorMoved();
    return RepaintNone;
}

int retain_count(MainLoop& loop, int, int) {
    config.RetainCount = !config.RetainCount;
    panel_refresh();
    loop.CursorMoved();
    return RepaintNone;
}

int full_screen_option(MainLoop& loop, int, int) {
    full_screen(loop);
    return RepaintNone;
}

// Off: the clock's cells go; when no right panel covers them they are
// blanked in the command line's colour.
int clock_option(MainLoop&, int, int) {
    config.Clock = !config.Clock;
    if (config.Clock) {
        init_clock();
        return RepaintNone;
    }
    hide_clock();
    if (!panel_base[1].visible) {
        const int cols = console->Cols();
        // Blanks the last 10 cells of row 0; on an 80-column screen that is columns 70 to 79.
        console->Clear(cols - 10, 0, 10, 1, config.Colours[CommandLineColour]);
    }
    return RepaintNone;
}

int compress_files(MainLoop&, int, int) {
    MakeArchive(current_panel());
    return RepaintNone;
}

int save_setup(MainLoop&, int, int) {
    save_config();
    return RepaintNone;
}

// The commands of the menus that exist.  A row missing here leaves its
// entry disabled; Edit Associations (0xD0) waits for its command.
const MenuCommandRow menu_commands[] = {
    {cmd(0x01), cmd(0x07), sort_panel, SortName},
    {cmd(0x02), cmd(0x08), sort_panel, SortExtension},
    {cmd(0x03), cmd(0x09), sort_panel, SortTime},
    {cmd(0x04), cmd(0x0A), sort_panel, SortSize},
    {cmd(0x05), cmd(0x0B), sort_panel, SortUnsorted},
    {cmd(0x06), cmd(0x0C), sort_panel, SortReverse},
    {cmd(0x0D), cmd(0x0E), style_panel, StyleBrief},
    {cmd(0x0F), cmd(0x10), style_panel, StyleFull},
    {cmd(0x14), cmd(0x15), style_panel, StyleWide},
    {cmd(0x18), cmd(0x19), style_panel, StyleBriefWide},
    {cmd(0x1A), cmd(0x1B), style_panel, StyleUnix},
    {cmd(0x16), cmd(0x17), style_panel, StyleTree},
    {cmd(0x12), cmd(0x19C), filter, 0},
    {cmd(0x13), cmd(0x19B), reread, 0},
    {cmd(0x6D), 0, as_key, kbGreyPlus},
    {cmd(0x6E), 0, as_key, kbGreyMinus},
    {cmd(0x6F), 0, as_key, kbGreyStar},
    {cmd(0x72), 0, as_key, kbAltGreyPlus},
    {cmd(0x71), 0, change_date_command, 0},
    {cmd(0x73), 0, compress_files, 0},
    {cmd(0x12C), 0, configuration, 0},
    {cmd(0x12D), 0, colours, 0},
    {cmd(0x135), 0, confirmations, 0},
    {cmd(0x12E), 0, hidden_files, 0},
    {cmd(0x12F), 0, toggle_option, 0},
    {cmd(0x133), 0, toggle_option, 1},
    {cmd(0x136), 0, thousand_separator, 0},
    {cmd(0x137), 0, retain_count, 0},
    {cmd(0x131), 0, full_screen_option, 0},
    {cmd(0x132), 0, clock_option, 0},
    {cmd(0x134), 0, save_setup, 0},
    {cmd(0xD1), 0, edit_user_menu, 0},
    {cmd(0x00), cmd(0x193), info_panel_command, 0},
};

const MenuCommandRow* find_menu_command(int command, int& side) {
    for (const MenuCommandRow& row : menu_commands) {
        // The first matching row wins. The right != 0 test keeps rows without a side from matching
        // a command value of 0.
        if (row.left == command || (row.right != 0 && row.right == command)) {
            side = row.left == command ? 0 : 1;
            return &row;
        }
    }
    return nullptr;
}

MenuPanelState panel_state(const PANEL& p) { return {p.is_file_list(), p.style, p.sort_order}; }

}  // namespace

bool menu_result_available(int result) {
    // Command numbers are checked against the table. Keys count as available when the panels take
    // them or the loop's key table binds them.
    if (result >= kbMenuCommand) {
        int side = 0;
        return find_menu_command(result, side) != nullptr;
    }
    for (int key : panel_menu_keys)
        if (key == result)
            return true;
    return find_key_command(result) != nullptr;
}

int run_menu_command(MainLoop& loop, int command) {
    int side = 0;
    const MenuCommandRow* row = find_menu_command(command, side);
    // A number with no row runs nothing and asks for no repaint.
    return row ? row->run(loop, side, row->value) : RepaintNone;
}

int open_menu(MainLoop& loop, int key, const _MEVENT&) {
    MenuContext context;
    context.panels[0] = panel_state(panel_base[0]);
    context.panels[1] = panel_state(panel_base[1]);
    context.available = menu_result_available;
    // Shift-F10 tells the menu to reopen the last pull-down and entry.
    const int result = menu(currpanel, key == kbShiftF10, context);
    if (result >= kbMenuCommand)
        return run_menu_command(loop, result);
    // A zero result runs nothing.
    if (result != 0) {
        _MEVENT event;
        loop.Dispatch(result, event);
    }
    return RepaintNone;
}
