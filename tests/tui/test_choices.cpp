// Check boxes (two and three states) and radio buttons.
#include "tui/checkbox.h"
#include "tui/radio.h"

#include "tui/dialog.h"
#include "tui/tui_fixture.h"

namespace {

using ChoiceTest = TuiTest;

// Each case gets a fresh dialog with one box bound to value. Space toggles, Ins sets, Del clears
// and Alt with the hot letter toggles. The drawn mark must match the variable afterwards.
TEST_F(ChoiceTest, CheckBoxKeys) {
    const struct {
        char initial;
        std::initializer_list<int> keys;
        char expected;
    } cases[] = {
        {0, {L' '}, 1},  {1, {L' '}, 0},  {0, {L' ', L' '}, 0}, {0, {kbIns}, 1},
        {1, {kbIns}, 1}, {1, {kbDel}, 0}, {0, {kbDel}, 0},      {0, {kbAltH}, 1},  // hot letter
        {1, {'h'}, 1},  // a plain letter is no hot key of a check box
    };
    for (const auto& c : cases) {
        char value = c.initial;
        Dialog dlg(0, 0, 79, 10, 0x70);
        dlg.AddCheckBox(10, 1, 1, value, L"_Hidden");
        QueueKeys(c.keys);
        dlg.Process(0);
        EXPECT_EQ(value, c.expected) << int(c.initial) << " first key " << *c.keys.begin();
        // The mark is drawn one cell right of and below the coordinates given to AddCheckBox.
        EXPECT_EQ(Text(11, 2, 3), value ? L"[X]" : L"[ ]");
    }
}

TEST_F(ChoiceTest, CheckBoxLooksAndClicks) {
    char before = 0, after = 1;
    Dialog dlg(0, 0, 79, 10, 0x70);
    dlg.AddCheckBox(10, 1, 1, before, L"_Case");        // label left: columns 5-8
    dlg.AddCheckBox(10, 2, 1, after, L"_Whole", true);  // label from column 16
    // The label, two blanks and then the box, all read in one run of nine cells.
    EXPECT_EQ(Text(5, 2, 9), L"Case  [ ]");
    EXPECT_EQ(Text(11, 3, 11), L"[X]  Whole ");
    EXPECT_EQ(Attr(5, 2), 0x71) << "hot C";
    EXPECT_EQ(Attr(16, 3), 0x71) << "hot W";

    // The clicks run in order on one dialog, so each row shows the state after all earlier clicks.
    // Clicking the box sets before to 1, the label clears it again, the gap changes nothing, the
    // second label clears after, and its box sets it back.
    const struct {
        int x, y;
        char before, after;
    } clicks[] = {
        {12, 2, 1, 1},  // on the box
        {6, 2, 0, 1},   // on the label
        {10, 2, 0, 1},  // between label and box: nothing
        {18, 3, 0, 0},  // on the label after the box
        {12, 3, 0, 1},
    };
    for (const auto& c : clicks) {
        QueueClick(c.x, c.y);
        dlg.Process(0);
        EXPECT_EQ(before, c.before) << c.x << "," << c.y;
        EXPECT_EQ(after, c.after) << c.x << "," << c.y;
    }
    int x, y;
    con->GetCursorPos(x, y);
    // The last click focused the second box, so the cursor is on its mark.
    EXPECT_EQ(x, 12) << "the cursor sits on the mark of the focused box";
    EXPECT_EQ(y, 3);
}

// Space and Ins both advance 0, 1, 2, 0, drawn as a middle dot, X and a blank. Del at state 1
// leaves it unchanged.
TEST_F(ChoiceTest, ThreeStateBoxCycles) {
    char value = 0;
    Dialog dlg(0, 0, 79, 10, 0x70);
    dlg.AddCheckBox3S(10, 1, 1, value, L"Mixed");
    const struct {
        int key;
        char expected;
        wchar_t mark;
    } steps[] = {
        {L' ', 1, 0x00B7},  {L' ', 2, L'X'},  {L' ', 0, L' '},  {kbIns, 1, 0x00B7},
        {kbDel, 1, 0x00B7}, {kbIns, 2, L'X'}, {kbIns, 0, L' '},
    };
    for (const auto& s : steps) {
        QueueKeys({s.key});
        dlg.Process(0);
        EXPECT_EQ(value, s.expected) << std::hex << s.key;
        EXPECT_EQ(Char(12, 2), s.mark);
    }
}

// Three buttons share mode behind a string field, and moving the focus onto a button selects it.
// Up and Down wrap within the group, Tab leaves the group, and Shift+Tab from the field comes back
// to the selected button.
TEST_F(ChoiceTest, RadioButtonsSelectWithTheFocus) {
    Westring text;
    int mode = 1;
    Dialog dlg(0, 0, 79, 10, 0x70);
    int field = dlg.AddStringField(1, 0, 1, text, 20);
    int ask = dlg.AddRadioButton(1, 2, 2, mode, 0, L"As_k");
    int always = dlg.AddRadioButton(12, 2, 0, mode, 1, L"_Always");
    int never = dlg.AddRadioButton(24, 2, 0, mode, 2, L"N_ever");
    EXPECT_EQ(Text(13, 3, 10), L"(\x2022) Always");
    EXPECT_EQ(Text(2, 3, 7), L"( ) Ask");

    const struct {
        int key;
        int focused;
        int mode;
    } steps[] = {
        {kbTab, always, 1},                                              // Tab lands on the selected button
        {kbDown, never, 2},                                              // moving selects
        {kbDown, ask, 0},                                                // and wraps within the group
        {kbUp, never, 2},       {kbTab, field, 2},    {kbAltK, ask, 0},  // a hot letter focuses and selects
        {kbShiftTab, field, 0}, {kbShiftTab, ask, 0},
    };
    for (const auto& s : steps) {
        QueueKeys({s.key});
        dlg.Process(0);
        EXPECT_EQ(dlg.Focused(), s.focused) << std::hex << s.key;
        EXPECT_EQ(mode, s.mode) << std::hex << s.key;
    }
    // Ask is selected after the steps; its mark is two cells right of the button's x plus the
    // dialog offset.
    EXPECT_EQ(Char(3, 3), 0x2022);
    EXPECT_EQ(Char(26, 3), L' ') << "the old selection is redrawn empty";
    QueueClick(30, 3);  // on the label "Never"
    dlg.Process(0);
    // Clicking Never's label sets mode to 2 and moves the mark from Ask to Never.
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(Char(26, 3), 0x2022);
    EXPECT_EQ(Char(3, 3), L' ');
}

}  // namespace
