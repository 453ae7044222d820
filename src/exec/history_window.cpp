/*
 * Shows the command history and the directory history as framed list dialogs. history_panel shows
 * the command list in a loop: the key that ends it runs the chosen command, copies it to the
 * command line, removes it after confirmation, opens help or searches, and the list comes back at
 * the chosen position until a run, a copy or Escape. The search text persists across calls in a
 * static, and the search walks the history list by index. DirHistorySelect and DirHistoryBox pick
 * an entry of DirectoryHistory and change the panel's directory to it.
 */
#include "exec/history_window.h"

#include <algorithm>
#include <memory>

#include "console/console.h"
#include "console/keys.h"
#include "exec/execute.h"
#include "exec/history.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/help.h"
#include "tui/help_pages.h"
#include "tui/msgbox.h"

using qv::DialogEnter;
using qv::DialogEscape;
using qv::MenuColour;
using qv::MessageInfo;
using qv::MessagesColour;

namespace {

// The search window's field keeps its texts in this history.
constexpr int SearchHistory = 0;
constexpr int SearchWidth = 60;
constexpr int SearchFieldWidth = 55;

int longest(WestringStore& items) {
    int width = 0;
    for (const Westring* item : items)
        width = std::max(width, item->strlen());
    return width;
}

// A framed list of items with a title, the last item current; keys the
// list does not use end it with the key.
struct ListWindow {
    ListWindow(WestringStore& items, int width, int height, int y, const wchar_t* title, int first)
        : current(first), dialog(-1, y, width + 2, height + 2, config.Colours[MenuColour]) {
        // The list box gets a reference to current, so when the dialog ends it holds the index of
        // the chosen item.
        dialog.AddListBox(0, 0, 1, width, height, items, this->current);
        dialog.AddStaticText(-1, -1, Westring(title));
    }
    int current;
    Dialog dialog;
};

// The older (direction -1) or newer (+1) commands from start that contain
// text, ignoring case; -1 when none does.
int find_command(const Westring& text, int start, int direction) {
    // The scan stops at either end of the list.
    for (int i = start; i >= 0 && i < history.Count(); i += direction)
        if (history[i]->instri(text) >= 0)
            return i;
    return -1;
}

bool ask_search_text(Westring& text) {
    Dialog dialog(-1, -3, SearchWidth, 4, config.Colours[MessagesColour]);
    dialog.AddStaticText(1, 0, Westring(L"Search:"));
    dialog.AddStringField(1, 1, 1, text, SearchFieldWidth, -1, SearchHistory);
    // Confirming with an empty text counts as cancelling.
    return dialog.Process() == DialogEnter && !text.empty();
}

// F7, Shift-F7 and Alt-F7 in the history window.
void search(int key, int& current) {
    // Static, so Shift-F7 and Alt-F7 repeat the text last given to F7.
    static Westring text;
    if (key == kbF7 && !ask_search_text(text))
        return;
    if (text.empty())
        return;
    // With current 10, F7 searches 10, 9 and down, Shift-F7 searches 9 and down, and Alt-F7
    // searches 11 and up.
    const int start = key == kbF7 ? current : key == kbShiftF7 ? current - 1 : current + 1;
    const int found = find_command(text, start, key == kbAltF7 ? 1 : -1);
    if (found >= 0)
        current = found;
    else
        error(Westring(L"String not found"), Westring(), MessageInfo);
}

// Shows the window until a key ends it: the key, and current set to the
// command it stood on.
int show_history(int& current) {
    // The longest item, at least 8, is rounded up to even and 2 are added: 11 gives 14. The result
    // is capped at the screen width less 6.
    const int width = std::min(((std::max(longest(history), 8) + 1) & ~1) + 2, console->Cols() - 6);
    const int height = std::min(history.Count(), console->Rows() - 6);
    // history_panel calls this only while the list has items, so the clamp's range 0 to Count - 1
    // is valid; the clamp keeps current in range after a removal shortens the list.
    ListWindow window(history, width, height, -3, L" History ", std::clamp(current, 0, history.Count() - 1));
    for (int key : {kbAltEnter, kbCtrlEnter, kbDel, kbF7, kbShiftF7, kbAltF7, kbF1})
        window.dialog.AddExitKey(key);
    const int key = window.dialog.Process();
    current = window.current;
    return key;
}

}  // namespace

int history_panel(int panel, Westring& line, int& cursor) {
    // The window opens on the newest command.
    int current = history.Count() - 1;
    while (history.Count() > 0) {
        const int key = show_history(current);
        // Escape, or a position that is not in the list, ends without action.
        if (key == DialogEscape || current < 0 || current >= history.Count())
            return HistoryNothing;
        if (key == kbF1) {
            help(HelpHistoryWindow);
            continue;
        }
        // The command is copied before execute or RemoveFromHistory can change the list.
        const Westring command = *history[current];
        if (key == DialogEnter || key == kbAltEnter) {
            // Alt-Enter runs it in the background; execute also moves it to the newest position.
            execute(panel_base, panel, command, key == kbAltEnter);
            return HistoryRan;
        }
        if (key == kbCtrlEnter) {
            line = command;
            cursor = command.strlen();
            return HistoryCopied;
        }
        if (key == kbDel) {
            // Removal happens only when the message box returns 'y'.
            if (error(Westring(L"Remove command from history?"), command, ButtonsOkCancel | MessageInfo) ==
                'y')
                RemoveFromHistory(command);
        } else {
            search(key, current);
        }
    }
    return HistoryNothing;
}

Westring DirHistorySelect() {
    if (DirectoryHistory.Count() == 0)
        return Westring();
    // The width is at least 21 and at most the screen width less 6.
    const int width = std::min(std::max(longest(DirectoryHistory), 21), console->Cols() - 6);
    const int height = std::min(DirectoryHistory.Count(), console->Rows() - 5);
    ListWindow window(DirectoryHistory, width, height, -4, L" Directory History ",
                      DirectoryHistory.Count() - 1);
    if (window.dialog.Process() != DialogEnter || window.current < 0 ||
        window.current >= DirectoryHistory.Count())
        return Westring();
    return *DirectoryHistory[window.current];
}

void DirHistoryBox(int panel) {
    const Westring directory = DirHistorySelect();
    // change_dir is called, with an empty name, only when a directory was chosen and
    // ChangeVirtualWD succeeded.
    if (!directory.empty() && ChangeVirtualWD(panel_base[panel], directory))
        change_dir(panel, Westring());
}
