/*
 * Key handlers that move text between the command line and the history. Each reads the line's
 * text, lets the history browser or completion change it, and writes it back through set_line.
 * set_line restores the cursor by stepping right from home. Browsing returns RepaintCommandLine;
 * the windows return RepaintAll.
 */
#include "app/history_commands.h"

#include "app/mainloop.h"
#include "console/keys.h"
#include "exec/completion.h"
#include "exec/history.h"
#include "exec/history_window.h"
#include "panels/panel.h"

using qv::CommandLine;
using qv::MainLoop;
using qv::RepaintAll;
using qv::RepaintCommandLine;
using qv::RepaintNone;

namespace {

// The line with the cursor put back at cursor (or at its end).
void set_line(CommandLine& line, const Westring& text, int cursor = -1) {
    line.set_text(text);
    // A negative cursor leaves the cursor wherever set_text put it.
    if (cursor < 0)
        return;
    line.home();
    // The cursor is clamped to the text: for "ls" with cursor 5, the cursor ends at 2.
    for (int i = 0; i < cursor && i < line.length(); ++i)
        line.right();
}

}  // namespace

int command_history(MainLoop& loop, int, const _MEVENT&) {
    Westring text;
    int cursor = 0;
    const int result = history_panel(currpanel, text, cursor);
    // Only a copied command replaces the line; any other result of the window leaves it as it was.
    if (result == HistoryCopied)
        set_line(loop.Line(), text, cursor);
    // After the window, the cursor is marked as moved and the whole screen is repainted.
    loop.CursorMoved();
    return RepaintAll;
}

int directory_history(MainLoop& loop, int, const _MEVENT&) {
    DirHistoryBox(currpanel);
    loop.CursorMoved();
    return RepaintAll;
}

int older_command(MainLoop& loop, int, const _MEVENT&) {
    Westring text = loop.Line().text();
    history_browser.Older(text);
    // No cursor is passed, so the cursor stays where set_text leaves it.
    set_line(loop.Line(), text);
    return RepaintCommandLine;
}

int newer_command(MainLoop& loop, int, const _MEVENT&) {
    Westring text = loop.Line().text();
    history_browser.Newer(text);
    set_line(loop.Line(), text);
    return RepaintCommandLine;
}

// Up and Down reach the loop when no panel took them; only with both
// panels hidden do they browse the history.
int older_command_without_panels(MainLoop& loop, int key, const _MEVENT& event) {
    if (panel_base[0].visible || panel_base[1].visible)
        return RepaintNone;
    return older_command(loop, key, event);
}

int newer_command_without_panels(MainLoop& loop, int key, const _MEVENT& event) {
    if (panel_base[0].visible || panel_base[1].visible)
        return RepaintNone;
    return newer_command(loop, key, event);
}

int prefix_search(MainLoop& loop, int key, const _MEVENT&) {
    Westring text = loop.Line().text();
    const int cursor = loop.Line().cursor();
    // The text before cursor is the prefix. The last argument chooses the direction, towards newer
    // commands for Ctrl-Shift-Enter.
    history_browser.PrefixSearch(text, cursor, key == kbCtrlShiftEnter);
    // The cursor goes back to the same place, so the text before it stays the prefix for the next
    // press.
    set_line(loop.Line(), text, cursor);
    return RepaintCommandLine;
}

int complete_file_name(MainLoop& loop, int, const _MEVENT&) {
    Westring text = loop.Line().text();
    int cursor = loop.Line().cursor();
    // A failed completion, or one longer than CommandLine::MaxLength, leaves the line unchanged.
    if (!FileCompletion(text, cursor, currpanel) || text.strlen() > CommandLine::MaxLength)
        return RepaintNone;
    set_line(loop.Line(), text, cursor);
    return RepaintCommandLine;
}
