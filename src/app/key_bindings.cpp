#include "app/key_bindings.h"

#include "app/configure.h"
#include "app/mainloop.h"
#include "app/panel_commands.h"
#include "app/screen_size.h"
#include "console/events.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "panels/panel.h"
#include "tui/clipboard.h"
#include "tui/config.h"
#include "tui/quit.h"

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

const KeyBinding bindings[] = {
    {kbF10, quit},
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
    // Panels.  Most panel keys are the panels' own (panel_key), which see
    // every key before this table.
    {kbAltShiftF1, panel_style},
    {kbAltShiftF2, panel_style},
    {kbAltShiftF3, panel_style},
    {kbAltShiftF4, panel_style},
    {kbAltShiftF5, panel_style},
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
