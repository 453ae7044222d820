// The menu bar on row 0 and its five pull-downs (Left, Files, Commands,
// Options, Right).  An entry's result is the key code or command number
// (kbMenuCommand + n) the main loop runs when the entry is chosen; an entry
// whose result is 0 is drawn disabled and cannot be chosen.
#pragma once

#include <array>
#include <functional>
#include <vector>

class Win;

struct MenuEntry {
    // A separator line.
    MenuEntry() = default;
    // hot_letter: the letter of text that chooses the entry; its first
    // occurrence is marked.
    MenuEntry(const char* entry_text, char hot_letter, int entry_result);

    const char* text = nullptr;  // null for a separator
    int hot = -1;                // index of the hot letter in text
    wchar_t tick = L' ';         // U+221A while the option is in force
    int result = 0;

    bool separator() const { return text == nullptr; }
};

struct PullDownMenu {
    int width;
    std::vector<MenuEntry> entries;
};

enum MenuTitle { LeftMenu, FilesMenu, CommandsMenu, OptionsMenu, RightMenu, MenuTitleCount };

// The five pull-downs, in the order of the bar.
extern std::array<PullDownMenu, MenuTitleCount> menu_data;

constexpr wchar_t TickMark = 0x221A;

// What the ticks of a panel's menu show.
struct MenuPanelState {
    bool files = true;  // a file panel (else the info panel)
    int style = 0;      // PanelStyle
    int sort = 0;       // SortType
};

// Ticks the entries that stand for the state in force: the styles and sort
// orders of each side's panel, and the options of the Options menu.
void set_ticks(const MenuPanelState (&panels)[2]);

// Draws entry `index` of menu in its row of the pull-down window, in the
// Menu Highlight colour when selected.
void show_menu_item(Win& window, const PullDownMenu& menu, int index, bool selected);

// What the menu needs from the program: the panels' state for the ticks,
// and which results have a command (the others are shown disabled).
struct MenuContext {
    MenuPanelState panels[2];
    std::function<bool(int result)> available;  // empty: every result
};

// Runs the menu bar: side 0 opens on Left, 1 on Right; reopen opens the
// pull-down and entry of the previous call again.  Returns the chosen
// entry's result, or 0 when the user left the menu.
int menu(int side, bool reopen, const MenuContext& context);
