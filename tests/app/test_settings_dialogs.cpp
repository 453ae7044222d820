// The Configuration, Colours and Confirmations dialogs: OK applies what was
// edited, Cancel puts everything back, a new screen size rebuilds the
// screen.
#include "app/settings_dialogs.h"

#include "app/screen_size.h"
#include "console/keys.h"
#include "tui/colourselector.h"
#include "tui/confirmations_dialog.h"
#include "tui/ini_format.h"
#include "tui/tui_fixture.h"
#include "tui/win.h"

using qv::ColourCount;
using qv::format_ini;
using qv::MenuQuickKeyColour;
using qv::PanelColour;
using qv::PanelLayout;
using qv::PlaceWindow;
using qv::StepColour;
using qv::WinPlacement;

namespace {

// Stands in for the layout given to edit_config and counts its calls, so a test can tell whether a
// screen rebuild happened and how often.
class RecordingLayout : public PanelLayout {
public:
    void remove_panels() override { ++removed; }
    void rebuild_panels() override { ++rebuilt; }
    int removed = 0;
    int rebuilt = 0;
};

class SettingsDialogTest : public TuiTest {
protected:
    // Lines and Columns at 0 and Clock off give each test the same start. dialog must match where
    // edit_config draws the Configuration dialog, because ClickField offsets every click from it
    // and a mismatch would put clicks on the wrong fields.
    void SetUp() override {
        TuiTest::SetUp();
        get_screen_size();
        config.Lines = 0;
        config.Columns = 0;
        config.Clock = false;
        dialog = PlaceWindow(-1, -3, 76, 19, 80, 25);
    }
    // Clicks the inside cell (x, y) of the Configuration dialog.
    void ClickField(int x, int y) { QueueClick(dialog.x1 + 1 + x, dialog.y1 + 1 + y); }
    // Replaces the text of the three-digit number field at row y.
    void TypeNumber(int y, const std::wstring& digits) {
        // End and then three Backspaces empty a field of up to three digits, so the typed digits
        // replace the old value instead of adding to it.
        ClickField(66, y);
        QueueKeys({kbEnd, kbBackspace, kbBackspace, kbBackspace});
        QueueText(digits);
    }
    // Gives the whole configuration as INI text, one string that can be compared before and after
    // a dialog to catch a change to any field.
    std::string Ini() { return format_ini(config, nullptr).c_str(); }

    RecordingLayout layout;
    WinPlacement dialog{};
};

TEST_F(SettingsDialogTest, ConfigurationOkAppliesTheFields) {
    ClickField(29, 1);  // Viewer
    QueueText(L"less");
    ClickField(52, 1);   // a click ticks Auto Save
    ClickField(62, 11);  // 24 HR
    TypeNumber(8, L"250");
    // The events are only queued here and are handled inside edit_config. Setting AutoSave off and
    // TimeMode to 12 now fixes the start, so the one click ticks AutoSave and the 24 HR click
    // really changes the mode.
    config.AutoSave = false;
    config.TimeMode = 12;
    QueueKeys({kbEnter});
    edit_config(layout);
    EXPECT_EQ(config.Viewer, Westring(L"less"));
    EXPECT_TRUE(config.AutoSave);
    EXPECT_EQ(config.TimeMode, 24);
    EXPECT_EQ(config.ScrollDelay, 250);
    EXPECT_EQ(layout.rebuilt, 0) << "the size did not change";
}

TEST_F(SettingsDialogTest, ConfigurationCancelRestoresEveryField) {
    config.Viewer = L"more";
    const std::string before = Ini();
    ClickField(29, 1);
    QueueText(L"xyz");
    ClickField(29, 12);  // Path Extension
    QueueText(L"/opt/bin");
    ClickField(52, 3);  // ESC Panel Switch
    ClickField(62, 11);
    TypeNumber(6, L"40");
    QueueKeys({kbEsc});
    edit_config(layout);
    // Comparing the INI text checks every field at once, including those never clicked, not just
    // the ones that were edited.
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(layout.rebuilt, 0);
    // 40 was typed into the row field, but Cancel drops it, so the screen keeps its 25 rows.
    EXPECT_EQ(con->Rows(), 25);
}

TEST_F(SettingsDialogTest, ANewRowCountRebuildsTheScreenAndIsKeptInRange) {
    const struct {
        const wchar_t* typed;
        int lines;
        int rows;
    } cases[] = {
        {L"40", 40, 40}, {L"10", 25, 25},  // the file's rule: at least 25
    };
    for (const auto& c : cases) {
        config.Lines = 0;
        layout = RecordingLayout();
        dialog = PlaceWindow(-1, -3, 76, 19, 80, con->Rows());
        TypeNumber(6, c.typed);
        QueueKeys({kbEnter});
        edit_config(layout);
        EXPECT_EQ(config.Lines, c.lines) << c.typed;
        EXPECT_EQ(con->Rows(), c.rows) << c.typed;
        // The clamped case also counts one rebuild, since Lines still goes from 0 to 25.
        EXPECT_EQ(layout.rebuilt, 1) << c.typed;
        // Puts the screen back to 25 rows so the next case, and later tests, start from the same
        // height.
        config.rows = 25;
        set_lines();
    }
}

TEST_F(SettingsDialogTest, ColoursOkKeepsTheChangeAndCancelRestoresThePreview) {
    unsigned char before[ColourCount];
    std::copy(std::begin(config.Colours), std::end(config.Colours), before);
    // Esc ends the dialog after the edits, so change_colours returns -1 and every palette byte
    // must equal the saved copy.
    QueueKeys({L'f', kbDown, L'b', kbEsc});
    EXPECT_EQ(change_colours(), -1);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), config.Colours));

    // 0x5E has a background nibble; after OK the byte is 0x0E, so only the low nibble is kept.
    config.Colours[MenuQuickKeyColour] = 0x5E;
    QueueKeys({L'f', kbEnter});
    EXPECT_EQ(change_colours(), 0);
    EXPECT_EQ(config.Colours[PanelColour], StepColour(before[PanelColour], false, 1));
    EXPECT_EQ(config.Colours[MenuQuickKeyColour], 0x0E) << "its background is cleared";
}

TEST_F(SettingsDialogTest, ConfirmationBoxesRoundTripTheBits) {
    const struct {
        int before;
        std::initializer_list<int> keys;
        int after;
        bool ok;
    } cases[] = {
        {0, {kbEnter}, 0, true},
        {1 | 16, {kbEnter}, 1 | 16, true},
        {0, {kbDown, kbDown, kbDown, L' ', kbEnter}, 8, true},  // Quit QV/L unticked
        {8, {kbDown, kbDown, kbDown, L' ', kbEsc}, 8, false},
        {31, {L' ', kbEnter}, 30, true},
    };
    // A set bit stands for an unticked box. Space on the first box turns 31 into 30, which clears
    // bit 1. Three Downs reach the fourth box, bit 8, and Esc returns false with the bits
    // unchanged.
    for (const auto& c : cases) {
        config.Confirmations = c.before;
        QueueKeys(c.keys);
        EXPECT_EQ(edit_confirmations(), c.ok);
        EXPECT_EQ(config.Confirmations, c.after) << c.before;
    }
}

}  // namespace
