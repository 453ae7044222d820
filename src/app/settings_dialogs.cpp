/*
 * Implements the Configuration and Colours dialogs. The Configuration dialog is built from three
 * tables of label, position and pointer to a Config member, so text and number fields edit config
 * directly. Check boxes edit char copies that are written back only after OK. edit_config
 * snapshots the whole Config and restores it on cancel; after OK it normalises the values,
 * reapplies country settings, resizes the screen if needed and restarts the clock. change_colours
 * snapshots the colour array in the same way.
 */
#include "app/settings_dialogs.h"

#include "app/configure.h"
#include "console/keys.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/help.h"
#include "tui/ini_reader.h"

using qv::apply_country_settings;
using qv::ColourCount;
using qv::Config;
using qv::DialogEnter;
using qv::DialogEscape;
using qv::MenuQuickKeyColour;
using qv::MessagesColour;
using qv::NoFieldHistory;
using qv::normalise_config;
using qv::PanelLayout;

namespace {

// A result distinct from DialogEnter and DialogEscape, so process_with_help can tell the Help
// button apart.
constexpr int HelpButton = 'h';
constexpr int FieldColumn = 28;
constexpr int FieldWidth = 20;
constexpr int NumberColumn = 65;
constexpr int NumberWidth = 3;

struct TextSetting {
    const wchar_t* label;
    int x, y;
    Westring Config::*member;
};

// Each label ends at column 27, one before FieldColumn. For example, "Viewer:" is 7 characters
// starting at 20, and "Case Filter File Systems:" is 25 starting at 2.
constexpr TextSetting text_settings[] = {
    {L"Viewer:", 20, 1, &Config::Viewer},
    {L"Alternate Viewer:", 10, 2, &Config::Viewer2},
    {L"Editor:", 20, 3, &Config::Editor},
    {L"Alternate Editor:", 10, 4, &Config::Editor2},
    {L"Left Startup Directory:", 4, 6, &Config::Left},
    {L"Right Startup Directory:", 3, 7, &Config::Right},
    {L"Separate Session Prefix:", 3, 9, &Config::Background},
    {L"Tree Data Directory:", 7, 10, &Config::TreeDir},
    {L"Case Filter File Systems:", 2, 11, &Config::CaseFilter},
    {L"Path Extension:", 12, 12, &Config::PathAppend},
};

struct SwitchSetting {
    const wchar_t* label;
    int y;
    bool Config::*member;
};

constexpr SwitchSetting switch_settings[] = {
    {L"Auto Save", 1, &Config::AutoSave},
    {L"Use X clipboard", 2, &Config::PMClip},
    {L"ESC Panel Switch", 3, &Config::EscPanelSwitch},
    {L"Size Count Pause", 4, &Config::SizeCountPause},
};
constexpr int SwitchColumn = 51;

struct NumberSetting {
    const wchar_t* label;
    int x, y;
    int Config::*member;
};

// Labels end at column 64, just before NumberColumn 65: "Lines" starts at 59 and "Scroll Delay" at
// 52.
constexpr NumberSetting number_settings[] = {
    {L"Lines", 59, 6, &Config::Lines},
    {L"Columns", 57, 7, &Config::Columns},
    {L"Scroll Delay", 52, 8, &Config::ScrollDelay},
};

// Runs dlg until it ends with something other than Help (or F1), which
// show help page and go on.
int process_with_help(Dialog& dlg, int page) {
    // Help does not close the dialog; Process runs again with the fields as the user left them.
    for (;;) {
        const int result = dlg.Process();
        if (result != HelpButton && result != kbF1)
            return result;
        help(page);
    }
}

// The dialog's answer: true for OK.  The fields write into config.
bool run_config_dialog() {
    // The check boxes edit these chars, not the bools, and the values reach config only after OK.
    char switches[std::size(switch_settings)];
    for (std::size_t i = 0; i < std::size(switch_settings); ++i)
        switches[i] = config.*switch_settings[i].member ? 1 : 0;

    Dialog dlg(-1, -3, 76, 19, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, -1, Westring(L" Configuration "));
    for (const TextSetting& s : text_settings) {
        dlg.AddStaticText(s.x, s.y, Westring(s.label));
        // The string field writes straight into config, so Cancel relies on edit_config's snapshot
        // to undo it.
        dlg.AddStringField(FieldColumn, s.y, 1, config.*s.member, FieldWidth, -1, NoFieldHistory);
    }
    for (std::size_t i = 0; i < std::size(switch_settings); ++i)
        dlg.AddCheckBox(SwitchColumn, switch_settings[i].y, 1, switches[i],
                        Westring(switch_settings[i].label), true);
    for (const NumberSetting& s : number_settings) {
        dlg.AddStaticText(s.x, s.y, Westring(s.label));
        dlg.AddIntField(NumberColumn, s.y, 1, config.*s.member, NumberWidth, true);
    }
    dlg.AddStaticText(50, 10, Westring(L"Time Mode"));
    // The buttons store 12 or 24 in TimeMode.
    dlg.AddRadioButton(61, 10, 2, config.TimeMode, 12, L"12 HR");
    dlg.AddRadioButton(61, 11, 0, config.TimeMode, 24, L"24 HR");
    dlg.AddPushButton(23, 16, 1, DialogEnter, L"OK");
    dlg.AddPushButton(31, 16, 0, DialogEscape, L"Cancel");
    dlg.AddPushButton(43, 16, 0, HelpButton, L"Help");
    // F1 ends Process so that process_with_help can show help for it, just as it does for the Help
    // button.
    dlg.AddExitKey(kbF1);
    // Any ending other than OK, Escape included, counts as cancel, and the switches stay
    // untouched.
    if (process_with_help(dlg, HelpConfiguration) != DialogEnter)
        return false;
    for (std::size_t i = 0; i < std::size(switch_settings); ++i)
        config.*switch_settings[i].member = switches[i] != 0;
    return true;
}

}  // namespace

bool edit_config(PanelLayout& panels) {
    // The whole Config is copied because the fields wrote through to config as the user typed.
    const Config before = config;
    if (!run_config_dialog()) {
        config = before;
        return false;
    }
    // What was typed obeys the ranges of the ini file, so a size the
    // layout cannot work with never reaches the screen.
    normalise_config(config);
    apply_country_settings();
    // Clearing Lines to 0 leaves the screen as it is; only a changed non-zero value resizes it.
    const bool lines_changed = config.Lines != before.Lines && config.Lines != 0;
    const bool columns_changed = config.Columns != before.Columns && config.Columns != 0;
    if (lines_changed)
        config.rows = config.Lines;
    if (columns_changed)
        config.cols = config.Columns;
    if (lines_changed || columns_changed)
        change_lines(panels);
    // The clock is hidden only when its mode changed, but it is re-created every time.
    if (config.TimeMode != before.TimeMode)
        hide_clock();
    init_clock();
    return true;
}

int change_colours() {
    unsigned char before[ColourCount];
    // The colour selector writes its previews into config.Colours, so this copy is what Cancel
    // restores.
    std::copy(std::begin(config.Colours), std::end(config.Colours), before);
    int current = 0;
    Dialog dlg(-1, -3, 32, 21, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, -1, Westring(L" QV/L Colours "));
    dlg.AddColourSelector(1, 1, 1, 28, 13, colour_names, config.Colours, ColourCount, current);
    dlg.AddStaticText(-1, 15, Westring(L"F=Foreground B=Background"));
    dlg.AddStaticText(-1, 16, Westring(L"Shift-F/B=Change Backwards"));
    dlg.AddPushButton(6, 18, 1, DialogEnter, L"OK");
    dlg.AddPushButton(14, 18, 0, DialogEscape, L"Cancel");
    if (dlg.Process() != DialogEnter) {
        std::copy(std::begin(before), std::end(before), config.Colours);
        return -1;
    }
    // Keeps the low four bits, so 0x4E becomes 0x0E.
    config.Colours[MenuQuickKeyColour] &= 0x0F;
    return 0;
}
