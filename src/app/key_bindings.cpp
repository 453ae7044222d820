#include "app/key_bindings.h"

#include "app/attribute_commands.h"
#include "app/configure.h"
#include "app/copy_commands.h"
#include "app/create_delete_keys.h"
#include "app/edit_commands.h"
#include "app/find_commands.h"
#include "app/history_commands.h"
#include "app/mainloop.h"
#include "app/menu_commands.h"
#include "app/panel_commands.h"
#include "app/screen_size.h"
#include "app/tree_commands.h"
#include "app/user_menu_commands.h"
#include "app/view_commands.h"
#include "console/events.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "exec/execute.h"
#include "exec/run.h"
#include "panels/panel.h"
#include "tui/clipboard.h"
#include "tui/config.h"
#include "tui/help.h"
#include "tui/quit.h"
#include "tui/scrollback_viewer.h"

using namespace qv;

namespace {

// ---- Quitting and the configuration.

// F10, and closing the window, which the console turns into F10.
int quit(MainLoop& loop, int, const _MEVENT&) {
    if (confirm_exit())
        loop.Quit();
    return RepaintNone;
}

int save_setup(MainLoop&, int, const _MEVENT&) {
    save_config();
    return RepaintNone;
}

// The size changes rebuild the screen through the loop, which asks for the
// full repaint.
int next_row_count(MainLoop& loop, int, const _MEVENT&) {
    ega_lines(loop);
    return RepaintNone;
}

int next_column_count(MainLoop& loop, int, const _MEVENT&) {
    toggle_columns(loop);
    return RepaintNone;
}

// ---- Running commands.

// Enter runs the line (Alt-Enter through the `Background` template) or,
// on an empty line, acts on the entry under the cursor; the line empties.
int execute_line(MainLoop& loop, int key, const _MEVENT&) {
    const Westring command = loop.Line().text();
    loop.Line().clear();
    execute(panel_base, currpanel, command, key == kbAltEnter);
    loop.CursorMoved();
    return RepaintAll;
}

// ---- Command-line editing.

int backspace(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().backspace();
    return RepaintCommandLine;
}

int delete_char(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().delete_char();
    return RepaintCommandLine;
}

int delete_word_left(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().delete_word_left();
    return RepaintCommandLine;
}

int delete_word_right(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().delete_word_right();
    return RepaintCommandLine;
}

int word_left(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().word_left();
    return RepaintCommandLine;
}

int word_right(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().word_right(config.BriefWordRight);
    return RepaintCommandLine;
}

int line_start(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().home();
    return RepaintCommandLine;
}

int line_end(MainLoop& loop, int, const _MEVENT&) {
    loop.Line().end();
    return RepaintCommandLine;
}

// Esc empties the line; with Ctrl held it pastes the left directory.  (With
// `EscPanelSwitch` on, plain Esc on an empty line is the panels' key.)
int escape(MainLoop& loop, int, const _MEVENT& event) {
    if (event.shift & ControlMask)
        CLPaste(loop.Line(), panel_base[0].path, config.CmdChar);
    else
        loop.Line().clear();
    return RepaintCommandLine;
}

int copy_line(MainLoop& loop, int, const _MEVENT&) {
    putclipline(loop.Line().text());
    return RepaintNone;
}

// Only the first line: a line feed would end the command there.
int paste_clipboard_line(MainLoop& loop, int, const _MEVENT&) {
    GetGlobalClip(clip);
    if (clip.Count() == 0 || !loop.Line().insert(*clip[0]))
        return RepaintNone;
    return RepaintCommandLine;
}

int paste_right_directory(MainLoop& loop, int, const _MEVENT&) {
    CLPaste(loop.Line(), panel_base[1].path, config.CmdChar);
    return RepaintCommandLine;
}

int general_help(MainLoop&, int, const _MEVENT&) {
    help(HelpMainScreen);
    return RepaintNone;
}

// The list ends with the output under the panels; the viewer puts that
// screen back when it closes and the next turn of the loop brings the
// panels back.
int scroll_back(MainLoop&, int, const _MEVENT&) {
    ShowScrollBack([] { EnablePanels(false); });
    return RepaintNone;
}

const KeyBinding bindings[] = {
    {kbF10, quit},
    {kbF1, general_help},
    {kbF9, open_menu},
    {kbCtrlN, open_menu},
    {kbShiftF10, open_menu},
    {kbEnter, execute_line},
    {kbAltEnter, execute_line},
    {kbShiftF9, save_setup},
    {kbAltF9, next_row_count},
    {kbAltShiftF9, next_column_count},
    {kbBackspace, backspace},
    {kbDel, delete_char},
    {kbCtrlBackspace, delete_word_left},
    {kbCtrlDel, delete_word_right},
    {kbCtrlLeft, word_left},
    {kbCtrlRight, word_right},
    {kbCtrlHome, line_start},
    {kbCtrlEnd, line_end},
    // Home and End reach the line while no panel takes them; Left and
    // Right come as Alt-Left and Alt-Right outside Brief panels.
    {kbHome, line_start},
    {kbEnd, line_end},
    {kbCtrlS, cursor_left},
    {kbAltLeft, cursor_left},
    {kbCtrlD, cursor_right},
    {kbAltRight, cursor_right},
    {kbEsc, escape},
    {kbCtrlRightBracket, paste_right_directory},
    {kbCtrlIns, copy_line},
    {kbShiftIns, paste_clipboard_line},
    {kbCtrlF, paste_entry_path},
    {kbCtrlShiftF, copy_entry_path},
    {kbCtrlShiftJ, copy_entry_name},
    {kbCtrlEnter, entry_name_or_prefix_search},  // also Ctrl-J
    {kbCtrlShiftEnter, entry_name_or_prefix_search},
    {kbCtrlW, open_file_window},
    {kbCtrlB, scroll_back},
    {kbAltF8, command_history},
    {kbAltShiftF8, directory_history},
    {kbAltBackslash, directory_history},
    {kbCtrlE, older_command},
    {kbCtrlUp, older_command},
    {kbCtrlX, newer_command},
    {kbCtrlDown, newer_command},
    {kbUp, older_command_without_panels},
    {kbDown, newer_command_without_panels},
    {kbCtrlTab, complete_file_name},
    {kbF2, open_user_menu},
    {kbShiftF2, open_user_menu},
    // Files.
    {kbF3, view_current},
    {kbAltF3, view_current},
    {kbCtrlShiftF3, view_current},
    {kbShiftF3, view_named_file},
    {kbF5, copy_or_move},
    {kbShiftF5, copy_or_move},
    {kbF6, copy_or_move},
    {kbShiftF6, copy_or_move},
    {kbF4, edit_current},
    {kbAltF4, edit_current},
    {kbCtrlShiftF4, edit_current},
    {kbShiftF4, edit_named_file},
    // Panels.  Most panel keys are the panels' own (panel_key), which see
    // every key before this table.
    {kbAltShiftF1, panel_style},
    {kbAltShiftF2, panel_style},
    {kbAltShiftF3, panel_style},
    {kbAltShiftF4, panel_style},
    {kbAltShiftF5, panel_style},
    // Creating and deleting entries.
    {kbF7, make_directory_key},
    {kbF8, delete_key},
    {kbShiftF8, delete_typed_name_key},
    {kbAltF6, make_launchers_key},
    // Properties of entries and panels.
    {kbCtrlK, compare_directories_key},
    {kbCtrlA, file_attrib_key},
    {kbCtrlC, change_case_key},
    {kbCtrlI, file_info_key},
    {kbCtrlShiftF5, make_sym_links_key},
    // Finding files.
    {kbAltF7, find_file_key},
    {kbAltShiftF7, find_file_key},
    // The directory tree.
    {kbAltF10, tree_key},
    {kbCtrlQ, directory_size_key},
    {kbCtrlL, info_panel_key},
    {kbCtrlM, mount_point_key},
    {kbCtrlShiftM, mount_point_key},
    {kbAltF1, mount_point_key},
    {kbAltF2, mount_point_key},
    {kbCtrlR, mount_point_key},
};

}  // namespace

namespace qv {

KeyCommand find_key_command(int key) {
    for (const KeyBinding& b : bindings)
        if (b.key == key)
            return b.command;
    return nullptr;
}

}  // namespace qv
