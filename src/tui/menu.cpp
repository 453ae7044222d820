/*
 * Defines the five pull-down menus and runs the menu bar over them. menu() first sets tick marks
 * from the panel and option states, then builds a MenuBar on the remembered or requested title.
 * The bar loops over keys and mouse events until an entry is chosen or the user leaves, and it
 * returns the chosen result or 0. It also keeps the title and entry for the next reopen. Each
 * opened pull-down is a copy of its table in which results the context reports unavailable are set
 * to 0; such entries are drawn dimmed and cannot be chosen.
 */
#include "tui/menu.h"

#include <cstring>
#include <memory>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/nls.h"
#include "tui/config.h"
#include "tui/help.h"
#include "tui/win.h"

using qv::DisabledMenuColour;
using qv::MenuBarColour;
using qv::MenuColour;
using qv::MenuHighlightColour;
using qv::MenuQuickKeyColour;
using qv::SortReverse;
using qv::StyleTree;
using qv::StyleUnix;

namespace {

constexpr wchar_t SeparatorLine = 0x2500;

const char* const bar_text = "    Left    Files    Commands    Options    Right  ";
// Start columns of the titles in bar_text; colnames[i] is written at colpos[i] to highlight the
// open title, and the pull-down opens at the same column.
constexpr int colpos[MenuTitleCount] = {2, 10, 19, 31, 42};
const char* const colnames[MenuTitleCount] = {"  Left  ", "  Files  ", "  Commands  ", "  Options  ",
                                              "  Right  "};
// The letters that open the titles from the bar, in title order; the index of the letter found is
// the title number.
constexpr char colkeys[] = "lfcor";
constexpr int help_pages[MenuTitleCount] = {HelpPanelMenus, HelpFilesMenu, HelpCommandsMenu, HelpOptionsMenu,
                                            HelpPanelMenus};

// Entry results that are not key codes are offsets from kbMenuCommand.
constexpr int cmd(int n) { return kbMenuCommand + n; }

// The Left and Right menus differ only in their results and two texts.
PullDownMenu panel_menu(int side) {
    const bool right = side == 1;
    const auto pick = [right](int left, int right_result) { return right ? right_result : left; };
    // The first number is the text width of the pull-down, which is two columns narrower than its
    // window; each {} entry is a separator row.
    return {21,
            {
                {"Brief       AlSh-F1", 'B', pick(cmd(0x0D), cmd(0x0E))},
                {"Full        AlSh-F2", 'F', pick(cmd(0x0F), cmd(0x10))},
                {"Wide        AlSh-F3", 'W', pick(cmd(0x14), cmd(0x15))},
                {"Brief-Wide  AlSh-F4", 'e', pick(cmd(0x18), cmd(0x19))},
                {"Unix detail AlSh-F5", 'a', pick(cmd(0x1A), cmd(0x1B))},
                {"Info        Ctrl-L", 'I', pick(cmd(0x00), cmd(0x193))},
                {"Tree", 'T', pick(cmd(0x16), cmd(0x17))},
                {right ? "On/Off      Ctrl-F2" : "On/Off      Ctrl-F1", 'O', pick(kbCtrlF1, kbCtrlF2)},
                {},
                {"Name        Ctrl-F3", 'N', pick(cmd(0x01), cmd(0x07))},
                {"Extension   Ctrl-F4", 'x', pick(cmd(0x02), cmd(0x08))},
                {"Time        Ctrl-F5", 'm', pick(cmd(0x03), cmd(0x09))},
                {"Size        Ctrl-F6", 'S', pick(cmd(0x04), cmd(0x0A))},
                {"Unsorted    Ctrl-F7", 'U', pick(cmd(0x05), cmd(0x0B))},
                {"Reverse     Ctrl-F8", 'v', pick(cmd(0x06), cmd(0x0C))},
                {},
                {"Re-Read     Ctrl-R", 'R', pick(cmd(0x13), cmd(0x19B))},
                {"Filter", 'l', pick(cmd(0x12), cmd(0x19C))},
                {right ? "Drive       Alt-F2" : "Drive       Alt-F1", 'D', pick(kbAltF1, kbAltF2)},
            }};
}

PullDownMenu files_menu() {
    return {27,
            {
                {"Manual       Shift-F1", 'l', kbShiftF1},
                {"User Menu          F2", 'U', kbF2},
                {"View               F3", 'V', kbF3},
                {"Edit               F4", 'E', kbF4},
                {"Copy               F5", 'C', kbF5},
                {"Rename or Move     F6", 'R', kbF6},
                {"Make Directory     F7", 'M', kbF7},
                {"Delete             F8", 'D', kbF8},
                {},
                {"File Attributes    Ctrl-A", 'A', kbCtrlA},
                {"File Case          Ctrl-C", 'F', kbCtrlC},
                {"File Date/Time", 'T', cmd(0x71)},
                {"File Information   Ctrl-I", 'o', kbCtrlI},
                {"Compress Files", 'p', cmd(0x73)},
                {},
                {"Select Group       Grey +", 'G', cmd(0x6D)},
                {"Unselect Group     Grey -", 'n', cmd(0x6E)},
                {"Invert Sel'n       Grey *", 'I', cmd(0x6F)},
                {"Restore Sel'n  Alt-Grey +", 's', cmd(0x72)},
                {},
                {"Quit               F10", 'Q', kbF10},
            }};
}

PullDownMenu commands_menu() {
    return {30,
            {
                {"Tree                 Alt-F10", 'T', kbAltF10},
                {"File Find            Alt-F7", 'F', kbAltF7},
                {"History              Alt-F8", 'H', kbAltF8},
                {"EGA Lines            Alt-F9", 'E', kbAltF9},
                {"Directory History    Alt-\\", 'i', kbAltBackslash},
                {"Stored Paths         Alt-F5", 'P', kbAltF5},
                {},
                {"Swap Panels          Ctrl-U", 'S', kbCtrlU},
                {"Panels On/Off        Ctrl-O", 'n', kbCtrlO},
                {"Compare Directories  Ctrl-K", 'C', kbCtrlK},
                {"Calculate Dir Size   Ctrl-Q", 'D', kbCtrlQ},
                {"Open GUI File Window Ctrl-W", 'O', kbCtrlW},
                {},
                {"Edit Associations", 'A', cmd(0xD0)},
                {"Edit User Menu", 'M', cmd(0xD1)},
            }};
}

PullDownMenu options_menu() {
    return {25,
            {
                {"Configuration", 'C', cmd(0x12C)},
                {"Colours", 'o', cmd(0x12D)},
                {"Confirmations", 'n', cmd(0x135)},
                {},
                {"Hidden Files    Ctrl-H", 'H', cmd(0x12E)},
                {"Path Prompt", 'P', cmd(0x12F)},
                {"Full Screen", 'F', cmd(0x131)},
                {"Clock", 'l', cmd(0x132)},
                {"Tag Directories", 'T', cmd(0x133)},
                {"Thousand Separator", 'u', cmd(0x136)},
                {"Retain Dir Count", 'R', cmd(0x137)},
                {},
                {"Save Setup      Shft-F9", 'S', cmd(0x134)},
            }};
}

wchar_t tick(bool on) { return on ? TickMark : L' '; }

void tick_panel_menu(PullDownMenu& m, const MenuPanelState& p) {
    // Entries 0-6 are the styles Brief .. Unix detail, Info and Tree; 9-14
    // the sort orders and Reverse.
    constexpr int style_entries[] = {0, 1, 2, 3};
    // The entry index is compared with the style value directly for the first four styles; a style
    // is ticked only for a panel showing files, and Info exactly when it does not.
    for (int style : style_entries)
        m.entries[style].tick = tick(p.files && p.style == style);
    m.entries[4].tick = tick(p.files && p.style == StyleUnix);
    m.entries[5].tick = tick(!p.files);
    m.entries[6].tick = tick(p.files && p.style == StyleTree);
    // The remainder by SortReverse picks the ticked order entry, 9 + order. Any value from
    // SortReverse up ticks Reverse at entry 14, so a reversed sort is stored as its order plus
    // SortReverse.
    for (int order = 0; order < SortReverse; ++order)
        m.entries[9 + order].tick = tick(p.sort % SortReverse == order);
    m.entries[14].tick = tick(p.sort >= SortReverse);
}

void tick_options_menu(PullDownMenu& m) {
    // The order matches Options entries 4-10, Hidden Files through Retain Dir Count.
    const bool ticked[] = {config.Hidden,  config.PathPrompt,  config.FullScreen, config.Clock,
                           config.TagDirs, config.ThousandSep, config.RetainCount};
    for (int i = 0; i < static_cast<int>(std::size(ticked)); ++i)
        m.entries[4 + i].tick = tick(ticked[i]);
}

int entry_count(const PullDownMenu& m) { return static_cast<int>(m.entries.size()); }

// The colour of an entry's row; a disabled entry keeps the background.
int entry_colour(const MenuEntry& e, bool selected) {
    const int base = config.Colours[selected ? MenuHighlightColour : MenuColour];
    if (e.result != 0)
        return base;
    // The high four bits are the background and the low four the foreground. The disabled
    // foreground goes on the row's usual background, so a dimmed entry under the cursor still
    // shows as selected.
    return (base & 0xF0) | (config.Colours[DisabledMenuColour] & 0x0F);
}

// The title under column x of row 0.
int title_at(int x) {
    int title = 0;
    // Picks the last title that starts at or left of x: x = 25 gives 2, because Commands starts at
    // 19 and Options at 31, and any x below 10 gives Left.
    while (title + 1 < MenuTitleCount && x >= colpos[title + 1])
        ++title;
    return title;
}

// One run of the menu bar: which title is open, which entry selected,
// whether the pull-down is down.
class MenuBar {
public:
    MenuBar(int title, int entry, bool pulled, const MenuContext& context)
        : title_(title), selected_(entry), context_(context) {
        ShowBar();
        if (pulled)
            PullDown();
    }

    // Runs until the user chooses an entry (its result) or leaves (0).
    int Run();
    int Title() const { return title_; }
    int Selected() const { return selected_; }

private:
    // The open pull-down, with the results that have no command zeroed.
    PullDownMenu Current() const;
    void ShowBar();
    void PullDown();
    void CloseDown() { drop_.reset(); }
    void DrawEntries();
    void Select(int entry);
    void SwitchTitle(int title);
    void Step(int direction);
    // Chooses the selected entry when it is enabled; true when it ended
    // the menu (result_ set).
    bool Choose(int entry);
    // false when the menu ends.
    bool Key(int key);
    bool Mouse(const _MEVENT& mouse);
    // The entry under a mouse position in the open pull-down, or -1.
    int EntryAt(const _MEVENT& mouse) const;

    int title_;
    int selected_;
    const MenuContext& context_;
    // A copy of the open pull-down made by Current, with unavailable results zeroed; Choose, the
    // hot letters and drawing read it, while Step and End count entries from menu_data.
    PullDownMenu menu_;
    std::unique_ptr<Win> bar_;
    std::unique_ptr<Win> drop_;
    // Stays 0 unless Choose accepts an entry, so leaving the menu returns 0.
    int result_ = 0;
};

PullDownMenu MenuBar::Current() const {
    PullDownMenu m = menu_data[static_cast<std::size_t>(title_)];
    // Without an availability callback every entry keeps its result.
    if (context_.available)
        for (MenuEntry& e : m.entries)
            if (!e.separator() && !context_.available(e.result))
                e.result = 0;
    return m;
}

void MenuBar::ShowBar() {
    const int cols = console->Cols();
    // The bar window is created once per run and repainted in place on each title switch.
    if (!bar_)
        bar_ = std::make_unique<Win>(0, 0, cols - 1, 0, config.Colours[MenuBarColour]);
    bar_->puts_at(0, 0, Westring(bar_text).pad(cols));
    bar_->puts_at(colpos[title_], 0, Westring(colnames[title_]), config.Colours[MenuHighlightColour]);
}

void MenuBar::PullDown() {
    drop_.reset();
    menu_ = Current();
    const int x = colpos[title_];
    const int colour = config.Colours[MenuColour];
    // The window spans the menu width plus two columns, and entry count plus two rows starting at
    // row 1, which leaves one border row and column on each side.
    drop_ = std::make_unique<Win>(x, 1, x + menu_.width + 1, entry_count(menu_) + 2, colour, colour);
    DrawEntries();
}

void MenuBar::DrawEntries() {
    console->BeginPaint();
    for (int i = 0; i < entry_count(menu_); ++i)
        show_menu_item(*drop_, menu_, i, i == selected_);
    console->EndPaint();
}

void MenuBar::Select(int entry) {
    if (entry == selected_)
        return;
    const int old = selected_;
    selected_ = entry;
    // With the pull-down closed only the index changes; the next PullDown draws it.
    if (drop_) {
        show_menu_item(*drop_, menu_, old, false);
        show_menu_item(*drop_, menu_, selected_, true);
    }
}

void MenuBar::SwitchTitle(int title) {
    if (title == title_)
        return;
    // A switch keeps the pull-down open if it was open, now showing the new title with its first
    // entry selected.
    const bool pulled = drop_ != nullptr;
    drop_.reset();
    title_ = title;
    selected_ = 0;
    ShowBar();
    if (pulled)
        PullDown();
}

// The next entry in direction, skipping separators, wrapping around.
void MenuBar::Step(int direction) {
    const PullDownMenu& m = menu_data[static_cast<std::size_t>(title_)];
    const int n = entry_count(m);
    int i = selected_;
    // Adding n before the modulo keeps the index non-negative: with 21 entries, going up from 0
    // gives (0 - 1 + 21) % 21 = 20. Only separators are skipped, so disabled entries can be
    // selected.
    do
        i = (i + direction + n) % n;
    while (m.entries[static_cast<std::size_t>(i)].separator());
    Select(i);
}

bool MenuBar::Choose(int entry) {
    const MenuEntry& e = menu_.entries[static_cast<std::size_t>(entry)];
    // Separators and disabled entries (result 0) are refused, and the menu goes on.
    if (e.separator() || e.result == 0)
        return false;
    selected_ = entry;
    result_ = e.result;
    return true;
}

bool MenuBar::Key(int key) {
    const int n = entry_count(menu_data[static_cast<std::size_t>(title_)]);
    switch (key) {
    case kbEnter:
        // Enter on the bare bar opens the pull-down instead of choosing an entry.
        if (!drop_) {
            PullDown();
            return true;
        }
        return !Choose(selected_);
    case kbEsc:
        // Esc on the bare bar leaves the menu with result 0; with a pull-down open it only closes
        // it.
        if (!drop_)
            return false;
        CloseDown();
        return true;
    case kbF1:
        help(help_pages[title_]);
        return true;
    case kbLeft:
    case kbRight:
        // Adding MenuTitleCount - 1 steps one title left with wraparound: from Left (0) it gives
        // 4, Right.
        SwitchTitle((title_ + (key == kbLeft ? MenuTitleCount - 1 : 1)) % MenuTitleCount);
        return true;
    case kbUp:
        if (drop_)
            Step(-1);
        return true;
    case kbDown:
        if (!drop_)
            PullDown();
        else
            Step(1);
        return true;
    case kbHome:
        Select(0);
        return true;
    case kbEnd:
        Select(n - 1);
        return true;
    default:
        break;
    }
    // Keys outside the character range are ignored and the menu goes on.
    if (key <= 0 || key >= 0x10000)
        return true;
    const wchar_t letter = nls_tolower(static_cast<wchar_t>(key));
    if (!drop_) {
        // The letter test is needed because strchr finds the string's terminator when searching
        // for 0.
        if (const char* at = std::strchr(colkeys, static_cast<int>(letter)); at && letter) {
            SwitchTitle(static_cast<int>(at - colkeys));
            PullDown();
        }
        return true;
    }
    // The first entry whose hot letter matches, with case folded on both sides, is chosen at once;
    // a match on a disabled entry leaves the menu open.
    for (int i = 0; i < n; ++i) {
        const MenuEntry& e = menu_.entries[static_cast<std::size_t>(i)];
        if (!e.separator() && nls_tolower(static_cast<wchar_t>(e.text[e.hot])) == letter)
            return !Choose(i);
    }
    return true;
}

int MenuBar::EntryAt(const _MEVENT& mouse) const {
    if (!drop_)
        return -1;
    // Entries begin on screen row 2, one below the window's top row; the strict column test leaves
    // out the window's outer columns.
    const int row = mouse.y - 2;
    const bool inside = mouse.x > drop_->X1() && mouse.x < drop_->X2();
    if (!inside || row < 0 || row >= entry_count(menu_) ||
        menu_.entries[static_cast<std::size_t>(row)].separator())
        return -1;
    return row;
}

bool MenuBar::Mouse(const _MEVENT& mouse) {
    const int entry = EntryAt(mouse);
    switch (mouse.type) {
    case _MEVENT::LeftPress:
    case _MEVENT::RightPress:
    case _MEVENT::LeftDrag:
    case _MEVENT::RightDrag:
    case _MEVENT::LeftDoubleClick:
        // Moving along row 0 with a button down switches titles. Dragging anywhere off the entries
        // with nothing open pulls the menu down.
        if (mouse.y == 0)
            SwitchTitle(title_at(mouse.x));
        else if (entry >= 0)
            Select(entry);
        else if (!drop_ && (mouse.type == _MEVENT::LeftDrag || mouse.type == _MEVENT::RightDrag))
            PullDown();
        return true;
    case _MEVENT::LeftRelease:
    case _MEVENT::RightRelease:
        if (mouse.y == 0) {
            SwitchTitle(title_at(mouse.x));
            if (!drop_)
                PullDown();
            return true;
        }
        if (entry >= 0)
            return !Choose(entry);
        // A release on a separator or a disabled entry's frame row keeps
        // the menu; anywhere else leaves it.
        return drop_ && mouse.x >= drop_->X1() && mouse.x <= drop_->X2() && mouse.y <= drop_->Y2();
    default:
        return true;
    }
}

int MenuBar::Run() {
    for (;;) {
        _MEVENT mouse;
        const int key = getkey(nullptr, &mouse, -1);
        // Each event either continues the loop or ends it, and the loop then returns result_.
        const bool go_on = key == kbMouse ? Mouse(mouse) : Key(key);
        if (!go_on)
            return result_;
    }
}

// The pull-down and entry the last run ended on.
int last_title = LeftMenu;
int last_entry = 0;

}  // namespace

MenuEntry::MenuEntry(const char* entry_text, char hot_letter, int entry_result)
    : text(entry_text), result(entry_result) {
    const char* at = std::strchr(entry_text, hot_letter);
    // hot is the index of the first case-sensitive occurrence of the letter, or 0 when the letter
    // is absent; "Brief-Wide  AlSh-F4" with 'e' gives 3.
    hot = at ? static_cast<int>(at - entry_text) : 0;
}

// Built once; set_ticks updates the tick marks of these tables in place before each run.
std::array<PullDownMenu, MenuTitleCount> menu_data = {panel_menu(0), files_menu(), commands_menu(),
                                                      options_menu(), panel_menu(1)};

void set_ticks(const MenuPanelState (&panels)[2]) {
    tick_panel_menu(menu_data[LeftMenu], panels[0]);
    tick_panel_menu(menu_data[RightMenu], panels[1]);
    tick_options_menu(menu_data[OptionsMenu]);
}

void show_menu_item(Win& window, const PullDownMenu& menu, int index, bool selected) {
    const MenuEntry& e = menu.entries[static_cast<std::size_t>(index)];
    if (e.separator()) {
        // A separator row fills the width in the menu colour, then draws the line from column 1 to
        // width - 2 in the bar colour.
        window.puts_at(0, index, Westring().pad(menu.width), config.Colours[MenuColour]);
        window.puts_at(1, index, Westring().pad(menu.width - 2, SeparatorLine),
                       config.Colours[MenuBarColour]);
        return;
    }
    const int colour = entry_colour(e, selected);
    const Westring text(e.text);
    // Column 0 holds the tick mark, so the text starts one column right and the hot letter is
    // written at 1 + e.hot.
    window.puts_at(0, index, (Westring().pad(1, e.tick) + text).pad(menu.width), colour);
    if (e.result == 0)
        return;  // a disabled entry has no hot letter to offer
    // The quick-key foreground goes on the row's own background, so a selected entry keeps its
    // highlight behind the letter.
    const int quick = (colour & 0xF0) | (config.Colours[MenuQuickKeyColour] & 0x0F);
    window.puts_at(1 + e.hot, index, text.mid(e.hot, 1), quick);
}

int menu(int side, bool reopen, const MenuContext& context) {
    set_ticks(context.panels);
    // A reopen goes straight back to the last title and entry with the pull-down open. Otherwise
    // side 1 starts on Right and any other side on Left, with only the bar shown.
    const int title = reopen ? last_title : (side == 1 ? RightMenu : LeftMenu);
    MenuBar bar(title, reopen ? last_entry : 0, reopen, context);
    const int result = bar.Run();
    // Saved even when the user left with 0, so a later reopen returns to the last position.
    last_title = bar.Title();
    last_entry = bar.Selected();
    return result;
}
