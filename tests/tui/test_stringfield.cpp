// String and integer fields: editing keys, selection, clipboard, scrolling,
// mouse, histories.
#include "tui/stringfield.h"

#include <climits>
#include <utility>
#include <vector>

#include "tui/clipboard.h"
#include "tui/dialog.h"
#include "tui/fieldhistory.h"
#include "tui/integerfield.h"
#include "tui/tui_fixture.h"

using namespace qv;

namespace {

class FieldTest : public TuiTest {
protected:
    // Each test starts with an empty clipboard and empty field histories. History writes go
    // through SetFieldHistoryWriter into written, so tests can check what was saved, and TearDown
    // removes that writer.
    void SetUp() override {
        TuiTest::SetUp();
        clip.DestroyAll();
        for (WestringStore& list : Dialog::FieldHistory)
            list.DestroyAll();
        written.clear();
        SetFieldHistoryWriter([](int index, const Westring& text) { written.emplace_back(index, text); });
    }
    void TearDown() override {
        SetFieldHistoryWriter(nullptr);
        TuiTest::TearDown();
    }

    // Types keys into a field holding `initial` and returns its text after
    // Enter ended the dialog.
    Westring Edit(const wchar_t* initial, std::initializer_list<int> keys, int max_length = -1) {
        Westring text = initial;
        Dialog dlg(0, 0, 79, 10, 0x70);
        dlg.AddStringField(1, 1, 1, text, 20, max_length);
        dlg.AddOkCancel(-1, -1, 1);
        QueueKeys(keys);
        // Enter is queued after the keys so that Process ends with 13, the OK result, and the
        // edited text is stored back into text.
        QueueKeys({kbEnter});
        EXPECT_EQ(dlg.Process(), 13);
        return text;
    }

    // Static so the captureless lambda passed to SetFieldHistoryWriter can reach it.
    static inline std::vector<std::pair<int, Westring>> written;
};

// Only a printable first key replaces the whole text; any other first key keeps it. Ctrl+Q makes
// the next plain key literal, so Ctrl+A inserts control code 1 and a second Ctrl+Q inserts 0x11,
// while an extended key after it acts normally. Shift keys extend a selection, which typing, Del
// and Backspace replace. Ctrl+X, Shift+Del, Ctrl+C and Ctrl+Ins fill the clipboard that Ctrl+V and
// Shift+Ins paste from.
TEST_F(FieldTest, EditingKeys) {
    // With BriefWordRight, Ctrl+Right stops right after the current word ('one|'), and Ctrl+Del
    // deletes only up to that point, keeping the following blank.
    config.BriefWordRight = true;
    const struct {
        const wchar_t* initial;
        std::initializer_list<int> keys;
        const wchar_t* expected;
    } cases[] = {
        {L"hello", {'x'}, L"x"},  // the first key replaces the text
        {L"hello", {'x', 'y'}, L"xy"},
        {L"hello", {kbRight, 'x'}, L"hellox"},  // any other key first: inserts
        {L"hello", {kbHome, 'x'}, L"xhello"},
        {L"hello", {kbLeft, 'x'}, L"hellxo"},
        {L"hello", {kbBackspace}, L"hell"},
        {L"hello", {kbHome, kbBackspace, kbDel}, L"ello"},
        {L"hello", {kbHome, kbRight, kbEnd, 'x'}, L"hellox"},
        {L"one two three", {kbCtrlLeft, 'X'}, L"one two Xthree"},
        {L"one two  three", {kbCtrlLeft, kbCtrlLeft, 'X'}, L"one Xtwo  three"},
        {L"one two three", {kbHome, kbCtrlRight, 'X'}, L"oneX two three"},
        {L"one two three", {kbCtrlBackspace}, L"one two "},
        {L"one two three", {kbHome, kbCtrlDel}, L" two three"},
        {L"ab", {kbCtrlQ, kbCtrlA}, L"ab\x01"},
        {L"ab", {kbCtrlQ, kbCtrlQ}, L"ab\x11"},
        {L"ab", {kbCtrlQ, kbHome, 'x'}, L"xab"},  // an extended key is not quoted
        {L"hello", {kbHome, kbShiftRight, kbShiftRight, 'X'}, L"Xllo"},
        {L"hello", {kbShiftHome, kbBackspace}, L""},
        {L"hello", {kbShiftLeft, kbShiftLeft, kbShiftRight, kbDel}, L"hell"},
        {L"hello", {kbHome, kbShiftEnd, kbShiftHome, 'Z'}, L"Zhello"},  // an empty range ends it
        {L"hello", {kbHome, kbShiftRight, kbRight, 'Z'}, L"heZllo"},    // a plain key ends it
        {L"one two", {kbHome, kbCtrlShiftRight, kbDel}, L" two"},
        {L"hello", {kbHome, kbShiftRight, kbShiftRight, kbCtrlX, kbEnd, kbCtrlV}, L"llohe"},
        {L"hello", {kbHome, kbShiftRight, kbShiftDel, kbEnd, kbShiftIns}, L"elloh"},
        {L"hello", {kbHome, kbShiftRight, kbCtrlC, 'Q'}, L"Qello"},  // the selection stays after a copy
        {L"hello", {kbHome, kbShiftRight, kbCtrlIns, kbEnd, kbCtrlV, kbCtrlV}, L"hellohh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Edit(c.initial, c.keys), c.expected)
            << Westring(c.initial) << " / first key " << *c.keys.begin();
}

TEST_F(FieldTest, WordRightFollowsTheSetting) {
    // Without BriefWordRight, Ctrl+Right moves to the start of the next word, and Ctrl+Del also
    // removes the blank that follows the word.
    config.BriefWordRight = false;
    EXPECT_EQ(Edit(L"one two three", {kbHome, kbCtrlRight, 'X'}), L"one Xtwo three");
    EXPECT_EQ(Edit(L"one two three", {kbHome, kbCtrlDel}), L"two three");
}

// With a maximum of 10, an insertion that would make the text longer is dropped whole, not cut.
// Pasting "xy" onto 10 characters would make 12, so nothing changes, but replacing a two-character
// selection keeps 10. On a 9-character text 'a' fits and 'b' does not.
TEST_F(FieldTest, MaximumLength) {
    const struct {
        const wchar_t* initial;
        std::initializer_list<int> keys;
        const wchar_t* expected;
    } cases[] = {
        {L"0123456789", {kbRight, 'a'}, L"0123456789"},      // consumed, but no room
        {L"0123456789", {kbRight, kbCtrlV}, L"0123456789"},  // "xy" would make 12
        {L"0123456789", {kbShiftLeft, kbShiftLeft, kbCtrlV}, L"01234567xy"},
        {L"0123456789", {kbShiftLeft, 'a'}, L"012345678a"},
        {L"0123456789", {'a'}, L"a"},
        {L"012345678", {kbRight, 'a', 'b'}, L"012345678a"},
    };
    for (const auto& c : cases) {
        // The clipboard is reset before each case so that every paste inserts the same two
        // characters.
        putclipline(Westring(L"xy"));
        EXPECT_EQ(Edit(c.initial, c.keys, 10), c.expected) << Westring(c.initial);
    }
}

TEST_F(FieldTest, ClipboardLinesJoinTheNonEmptyRange) {
    // getclipline drops the empty lines at both ends and joins the rest with one blank each. The
    // inner empty line therefore adds a second blank: 'first  second third'. putclipline replaces
    // every stored line with its one line.
    TextToClip(L"\n\nfirst\n\nsecond\nthird\n\n", clip);
    EXPECT_EQ(getclipline(), L"first  second third");
    EXPECT_EQ(Edit(L"ab", {kbEnd, kbShiftIns}), L"abfirst  second third");
    putclipline(Westring(L"one"));
    EXPECT_EQ(clip.Count(), 1);
    EXPECT_EQ(getclipline(), L"one");
}

TEST_F(FieldTest, ClipboardGoesToTheSystemWithPMClip) {
    // Copying also hands the selection to the system clipboard. A paste takes the system text with
    // each CR LF or LF turned into a blank and the final one dropped.
    EXPECT_EQ(Edit(L"hello", {kbHome, kbShiftRight, kbShiftRight, kbCtrlC}), L"hello");
    EXPECT_EQ(display.Clipboard(), "he");
    display.OfferClipboard("from\r\noutside\n");
    EXPECT_EQ(Edit(L"", {kbShiftIns}), L"from outside");
}

TEST_F(FieldTest, LongTextScrollsWithTheCursor) {
    // Ten characters in a 5-cell field scroll so the cursor after the last letter stays visible:
    // 'ghij' is shown, then a blank at column 6 where the cursor sits. Unselected cells use 0x30
    // and selected cells 0x03.
    Westring text = L"abcdefghij";
    Dialog dlg(0, 0, 79, 10, 0x70);
    dlg.AddStringField(1, 1, 1, text, 5);
    dlg.Process(0);
    // The field is at columns 2-6 of row 2; the cursor after the last letter.
    EXPECT_EQ(Text(2, 2, 5), L"ghij ");
    int x, y;
    con->GetCursorPos(x, y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(con->GetCursorType(), 15);
    QueueKeys({kbHome});
    dlg.Process(0);
    EXPECT_EQ(Text(2, 2, 5), L"abcde");
    QueueKeys({kbShiftRight, kbShiftRight});
    dlg.Process(0);
    EXPECT_EQ(Attr(2, 2), 0x03) << "selected cells swap the field colours";
    EXPECT_EQ(Attr(3, 2), 0x03);
    EXPECT_EQ(Attr(4, 2), 0x30);
}

TEST_F(FieldTest, MousePlacesTheCursorAndSelects) {
    // Pressing at screen column 4 maps to text position 2 of the second field and moves focus
    // there. Dragging to column 8 selects positions 2 to 5, 'llo ', which the typed X replaces,
    // giving 'heXworld'.
    Westring text = L"hello world";
    Westring other;
    Dialog dlg(0, 0, 79, 10, 0x70);
    dlg.AddStringField(1, 3, 1, other, 20);
    int field = dlg.AddStringField(1, 1, 1, text, 20);
    display.Press(4, 2);   // column 2 of the field
    display.Motion(8, 2);  // drag to column 6
    display.Release(8, 2);
    QueueText(L"X");
    QueueKeys({kbEnter});
    EXPECT_EQ(dlg.Process(), 13);
    EXPECT_EQ(dlg.Focused(), field);
    EXPECT_EQ(text, L"heXworld");
}

TEST_F(FieldTest, HistoryDropDownChoosesAnEntryAndTheTextIsSaved) {
    // The true argument keeps these additions from reaching the writer, so the only write checked
    // later comes from the dialog.
    for (const wchar_t* s : {L"alpha", L"beta", L"gamma"})
        AddFieldHist(s, 2, true);
    Westring text = L"typed";
    int result = 0;
    Program([&] {
        Dialog dlg(0, 0, 79, 12, 0x70);
        dlg.AddStringField(1, 1, 1, text, 20, -1, 2);
        dlg.AddOkCancel(-1, -1, 1);
        result = dlg.Process();
    });
    EXPECT_EQ(Char(22, 2), 0x2193) << "the arrow after the field";
    // Alt+Down opens the list oldest first with the newest entry highlighted. Up moves to 'beta'
    // and Enter copies it into the field.
    Press({kbAltDown});
    // The drop-down: columns 1-22, rows 3-10, six entries, newest current.
    EXPECT_EQ(Char(1, 3), 0x2554);
    EXPECT_EQ(Char(22, 3), 0x2557);
    EXPECT_EQ(Char(1, 10), 0x255A);
    EXPECT_EQ(Text(2, 4, 20), L"alpha               ");
    EXPECT_EQ(Text(2, 6, 20), L"gamma               ");
    EXPECT_EQ(Attr(2, 6), config.Colours[MenuHighlightColour]);
    EXPECT_EQ(Attr(2, 5), config.Colours[MenuColour]);
    Press({kbUp, kbEnter});
    EXPECT_EQ(Char(1, 3), L' ') << "the drop-down is gone";
    EXPECT_EQ(Text(2, 2, 5), L"beta ");
    Finish({kbEnter});
    EXPECT_EQ(result, 13);
    EXPECT_EQ(text, L"beta");
    // Saving an entry already in the history moves it to the end instead of adding a copy, so the
    // count stays at three.
    const WestringStore& history = Dialog::FieldHistory[2];
    ASSERT_EQ(history.Count(), 3);
    EXPECT_EQ(*history[0], L"alpha");
    EXPECT_EQ(*history[1], L"gamma");
    EXPECT_EQ(*history[2], L"beta");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, 2);
    EXPECT_EQ(written[0].second, L"beta");
}

TEST_F(FieldTest, AClickOnTheArrowOpensTheHistory) {
    AddFieldHist(L"older", 4, true);
    AddFieldHist(L"newer", 4, true);
    Westring text;
    Program([&] {
        Dialog dlg(0, 0, 79, 12, 0x70);
        dlg.AddStringField(1, 1, 1, text, 20, -1, 4);
        dlg.Process();
    });
    // The click on the arrow opens the list with the newest entry current. A click on an entry and
    // then Enter puts it in the field, and after Esc the history and the writer are left
    // untouched.
    display.Click(22, 2);
    Idle();
    EXPECT_EQ(Text(2, 5, 5), L"newer");
    display.AdvanceClock(1000);
    display.Click(4, 4);  // a click on "older" in the list, then Enter
    Press({kbEnter});
    EXPECT_EQ(Text(2, 2, 5), L"older");
    Finish({kbEsc});
    EXPECT_EQ(Dialog::FieldHistory[4].Count(), 2) << "nothing saved after Esc";
    EXPECT_TRUE(written.empty());
}

TEST_F(FieldTest, IndexesWithoutAHistory) {
    Westring text = L"x";
    {
        // Index 12 and NoFieldHistory both make a field without an arrow, where Alt+Down does
        // nothing. AddFieldHist ignores 12 and -1 without writing, and field_history(12) is null.
        Dialog dlg(0, 0, 79, 12, 0x70);
        dlg.AddStringField(1, 1, 1, text, 20, -1, 12);
        dlg.AddStringField(1, 3, 1, text, 20, -1, NoFieldHistory);
        EXPECT_EQ(Char(22, 2), L' ') << "no arrow";
        QueueKeys({kbAltDown, kbEnter});
        EXPECT_EQ(dlg.Process(), 13);
    }
    EXPECT_TRUE(written.empty());
    AddFieldHist(L"ignored", 12);
    AddFieldHist(L"ignored", -1);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(field_history(12), nullptr);
}

TEST_F(FieldTest, HistoryKeepsOneEntryPerTextIgnoringCase) {
    // An addition that matches an existing entry regardless of case removes the old entry and
    // appends the new spelling. 'Mask' thus gives way to 'MASK' at the end, and only that last
    // addition, made without true, reaches the writer.
    AddFieldHist(L"Mask", 1, true);
    AddFieldHist(L"other", 1, true);
    AddFieldHist(L"MASK", 1);
    const WestringStore& list = Dialog::FieldHistory[1];
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(std::wstring(list[0]->c_str()), L"other");
    EXPECT_EQ(std::wstring(list[1]->c_str()), L"MASK");
    EXPECT_EQ(written.size(), 1u);
}

TEST(SaturatingAtoi, ClampsInsteadOfOverflowing) {
    // SaturatingAtoi skips leading blanks, accepts one sign, stops at the first non-digit and
    // clamps to the int range instead of overflowing. An empty string gives 0.
    const struct {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"", 0},
        {L"12", 12},
        {L"  -5", -5},
        {L"+7", 7},
        {L"12abc", 12},
        {L"007", 7},
        {L"2147483647", INT_MAX},
        {L"2147483648", INT_MAX},
        {L"99999999999999999999", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingAtoi(c.text), c.expected) << Westring(c.text);
}

TEST_F(FieldTest, IntegerFieldsTakeDigitsOnly) {
    // Letters and '-' are dropped, and twelve nines clamp to INT_MAX. With keep_text the field
    // shows the text as typed: '007' stays, and an emptied field is blank while the value is 0.
    // Without it the field is redrawn from the value at once, so typing 0 at Home gives 7 and the
    // next 0 lands after it, making 70, and an emptied field shows 0.
    const struct {
        int initial;
        bool keep_text;
        std::initializer_list<int> keys;
        int expected;
        const wchar_t* shown;
    } cases[] = {
        {42, false, {'7'}, 7, L"7"},
        {42, false, {kbEnd, '1', '2'}, 4212, L"4212"},
        {42, false, {kbEnd, 'a', '-', '3'}, 423, L"423"},  // letters are not taken
        {42, false, {kbBackspace, kbBackspace}, 0, L"0"},
        {0, false, {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9'}, INT_MAX, L"2147483647"},
        {7, true, {kbHome, '0', '0'}, 7, L"007"},
        {7, false, {kbHome, '0', '0'}, 70, L"70"},  // "07" is shown as 7 at once
        {5, true, {kbBackspace}, 0, L""},
    };
    for (const auto& c : cases) {
        int value = c.initial;
        Dialog dlg(0, 0, 79, 10, 0x70);
        dlg.AddIntField(1, 1, 1, value, 12, c.keep_text);
        QueueKeys(c.keys);
        dlg.Process(0);
        EXPECT_EQ(value, c.expected) << c.initial << " first key " << *c.keys.begin();
        std::wstring shown = c.shown;
        // The shown value is padded with blanks to the 12-cell field width.
        EXPECT_EQ(Text(2, 2, 12), shown + std::wstring(12 - shown.size(), L' ')) << c.initial;
    }
}

}  // namespace
