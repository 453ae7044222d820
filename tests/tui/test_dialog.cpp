// The dialog loop: results, focus groups, hot keys, mouse routing, locking.
#include "tui/dialog.h"

#include <atomic>

#include "tui/button.h"
#include "tui/tui_fixture.h"

namespace {

using DialogTest = TuiTest;

// A 40 x 8 dialog at (20, 5): a field, and "_OK" = 13 / "Cancel" = 27 on the
// last inner row (row 11), OK at columns 31-36 and Cancel at 39-48.
struct FieldAndButtons {
    // Declared before dlg, so the string the field is given is built first and destroyed after the
    // dialog.
    Westring text = L"text";
    // Corners (20, 5) and (59, 12) give the 40 x 8 box described above. The inner area starts at
    // (21, 6), so its last inner row is 11, and row 12 is the bottom frame.
    Dialog dlg{20, 5, 59, 12, 0x70};
    int field;
    int ok;
    FieldAndButtons() {
        field = dlg.AddStringField(1, 1, 1, text, 30);
        // The returned index is OK's. Cancel's index is ok + 1, as the other tests use it.
        ok = dlg.AddOkCancel(-1, -1, 1);
    }
};

// Without a focusable control or default button, the loop still ends: Enter gives 13 and Esc gives
// 27.
TEST_F(DialogTest, AnEmptyDialogEndsOnEscape) {
    Dialog dlg(-1, -2, 20, 5, 0x70);
    // The 'x' is consumed without ending the loop, since the first Process returns 13 for the
    // Enter behind it and leaves Esc for the second call.
    QueueKeys({'x', kbEnter, kbEsc});
    EXPECT_EQ(dlg.Process(), 13) << "Enter without a default";
    EXPECT_EQ(dlg.Process(), 27);
}

// Each case queues input into a fresh FieldAndButtons, so focus starts on the field, and runs
// Process once.
TEST_F(DialogTest, ResultsOfEnterEscapeAndClicks) {
    const struct {
        const char* what;
        std::function<void()> input;
        int expected;
    } cases[] = {
        {"Enter on the field", [this] { QueueKeys({kbEnter}); }, 13},
        {"Enter on Cancel",
         [this] {
             // From the field, Tab reaches OK, and Right moves within the OK/Cancel pair to Cancel
             // before Enter presses it.
             QueueKeys({kbTab, kbRight, kbEnter});
         },
         27},
        {"Space on OK",
         [this] {
             // Tab puts focus on OK, where Space presses it just as Enter would.
             QueueKeys({kbTab, L' '});
         },
         13},
        {"Esc", [this] { QueueKeys({kbEsc}); }, 27},
        {"hot letter Alt-O", [this] { QueueKeys({kbAltO}); }, 13},
        {"click on Cancel", [this] { QueueClick(45, 11); }, 27},
        {"click on OK", [this] { QueueClick(35, 11); }, 13},
        {"press and release outside", [this] { QueueClick(5, 20); }, 27},
        {"right click outside", [this] { QueueClick(5, 20, 3); }, 13},
        {"right click inside", [this] { QueueClick(25, 8, 3); }, 13},
        {"press outside, release inside",
         [this] {
             // A press outside followed by a release inside ends nothing, so Esc is queued to
             // finish the loop with 27.
             display.Press(5, 20);
             display.Release(25, 8);
             QueueKeys({kbEsc});
         },
         27},
        {"press inside, release outside",
         [this] {
             // A press inside that is released outside does not end the dialog either. Tab then
             // Enter presses OK for 13.
             display.Press(25, 8);
             display.Release(5, 20);
             QueueKeys({kbTab, kbEnter});
         },
         13},
    };
    for (const auto& c : cases) {
        FieldAndButtons d;
        c.input();
        EXPECT_EQ(d.dlg.Process(), c.expected) << c.what;
        // An empty queue shows that Process consumed exactly the queued events and stopped on the
        // one that ended it.
        EXPECT_EQ(con->GetEventQueueLen(), 0) << c.what;
    }
}

// Handles the queued events and returns once the queue is empty.
int Step(Dialog& dlg) { return dlg.Process(0); }

// Down and Up move within the check box pair and wrap at its ends, while Tab and Shift-Tab jump
// between groups. On re-entry, the pair resumes at the box last focused and the OK/Cancel group
// resumes at OK.
TEST_F(DialogTest, FocusMovesBetweenAndWithinGroups) {
    Westring a, b;
    char check1 = 0, check2 = 0;
    Dialog dlg(-1, -2, 50, 10, 0x70);
    int field_a = dlg.AddStringField(1, 0, 1, a, 20);
    int box1 = dlg.AddCheckBox(1, 2, 2, check1, L"one", true);  // even: enters where it left
    int box2 = dlg.AddCheckBox(1, 3, 0, check2, L"two", true);
    int field_b = dlg.AddStringField(1, 5, 1, b, 20);
    int ok = dlg.AddOkCancel(-1, -1, 1);  // odd: enters at its first button
    int cancel = ok + 1;

    const struct {
        int key;
        int focused;
    } steps[] = {
        {kbTab, box1},         {kbDown, box2},        {kbDown, box1},    {kbUp, box2},  // wraps in the group
        {kbTab, field_b},      {kbTab, ok},           {kbRight, cancel}, {kbRight, ok},
        {kbLeft, cancel},      {kbTab, field_a},      {kbShiftTab, ok},  // back to the group's first
        {kbShiftTab, field_b}, {kbShiftTab, box2},                       // back to where it was
        {kbDown, box1},        {kbShiftTab, field_a}, {kbShiftTab, ok},
    };
    // With nothing queued, Step only settles the initial focus, which lands on the first control
    // that can take it.
    EXPECT_EQ(Step(dlg), 0);
    EXPECT_EQ(dlg.Focused(), field_a);
    for (const auto& s : steps) {
        QueueKeys({s.key});
        EXPECT_EQ(Step(dlg), 0);
        // Key codes are printed in hex so a failing step is easy to match against the key
        // constants.
        EXPECT_EQ(dlg.Focused(), s.focused) << "after key " << std::hex << s.key;
    }
}

// Neither the label nor the exit key takes focus. Tab from the field moves to the OK/Cancel group,
// and Tab from there leaves that group and wraps back to the field. Shift-Tab enters the group at
// OK.
TEST_F(DialogTest, TheFocusSkipsWhatCannotTakeIt) {
    Westring a;
    Dialog dlg(-1, -2, 50, 10, 0x70);
    dlg.AddStaticText(1, 0, L"Label:");
    dlg.AddExitKey(kbF3);
    int field = dlg.AddStringField(1, 1, 1, a, 20);
    int ok = dlg.AddOkCancel(-1, -1, 1);
    EXPECT_EQ(Step(dlg), 0);
    EXPECT_EQ(dlg.Focused(), field);
    QueueKeys({kbTab, kbTab});
    Step(dlg);
    EXPECT_EQ(dlg.Focused(), field);
    QueueKeys({kbShiftTab});
    Step(dlg);
    EXPECT_EQ(dlg.Focused(), ok);
    QueueKeys({kbF3});
    EXPECT_EQ(dlg.Process(), kbF3) << "an exit key ends the dialog with its key";
}

// Overrides both focus hooks so a test can refuse a move, rewrite its target, and count how many
// changes actually happened.
class VetoingDialog : public Dialog {
public:
    using Dialog::Dialog;
    int vetoed = -1;
    int redirect_from = -1, redirect_to = -1;
    int posts = 0;
    // Returning false refuses the move. Changing new_index sends the focus somewhere else instead.
    bool OnFocusChange(int old_index, int& new_index) override {
        if (new_index == vetoed)
            return false;
        if (new_index == redirect_from)
            new_index = redirect_to;
        return true;
    }
    // Counted so the test can tell whether a change really went through.
    void PostFocusChange() override { ++posts; }
};

// Trace: the veto keeps focus on fa with no post. Redirecting fc to fa leaves focus where it was,
// and posts stays 0. Redirecting fc to fb moves focus and posts becomes 1. Indices 99 and -1
// change nothing.
TEST_F(DialogTest, OnFocusChangeMayVetoOrRedirect) {
    Westring a, b, c;
    VetoingDialog dlg(-1, -2, 50, 10, 0x70);
    int fa = dlg.AddStringField(1, 0, 1, a, 20);
    int fb = dlg.AddStringField(1, 1, 1, b, 20);
    int fc = dlg.AddStringField(1, 2, 1, c, 20);
    dlg.vetoed = fb;
    dlg.ChangeFocus(fb);
    EXPECT_EQ(dlg.Focused(), fa);
    EXPECT_EQ(dlg.posts, 0);
    dlg.redirect_from = fc;
    dlg.redirect_to = fa;
    dlg.ChangeFocus(fc);
    EXPECT_EQ(dlg.Focused(), fa) << "redirected to where it was: no change";
    dlg.redirect_to = fb;
    dlg.vetoed = -1;
    dlg.ChangeFocus(fc);
    EXPECT_EQ(dlg.Focused(), fb);
    EXPECT_EQ(dlg.posts, 1);
    dlg.ChangeFocus(99);
    dlg.ChangeFocus(-1);
    EXPECT_EQ(dlg.Focused(), fb);
}

// While the field has focus, the default button's brackets and hot letter use 0x71 and the rest
// uses 0x70. Moving the default with SetDefault moves that marking to Cancel's brackets at columns
// 39 and 48.
TEST_F(DialogTest, DefaultButtonShowsHighlightedBrackets) {
    Dialog dlg(20, 5, 59, 12, 0x70);
    Westring text;
    dlg.AddStringField(1, 1, 1, text, 30);
    int ok = dlg.AddOkCancel(-1, -1, 1);
    // OK at columns 31-36 of row 11, not focused: its brackets and O are hot.
    EXPECT_EQ(Text(31, 11, 6), L"[ OK ]");
    EXPECT_EQ(Attr(31, 11), 0x71);
    EXPECT_EQ(Attr(33, 11), 0x71);
    EXPECT_EQ(Attr(34, 11), 0x70);
    EXPECT_EQ(Attr(36, 11), 0x71);
    EXPECT_EQ(Attr(39, 11), 0x70) << "Cancel is no default";
    dlg.SetDefault(ok + 1);
    EXPECT_EQ(Attr(31, 11), 0x70);
    EXPECT_EQ(Attr(39, 11), 0x71);
    EXPECT_EQ(Attr(48, 11), 0x71);
    QueueKeys({kbEnter});
    EXPECT_EQ(dlg.Process(), 27) << "Enter on the field gives the new default";
    dlg.ChangeFocus(ok);
    // A focused button uses 0x30, and its hot letter uses 0x3E.
    EXPECT_EQ(Attr(31, 11), 0x30) << "the focused button";
    EXPECT_EQ(Attr(33, 11), 0x3E);
}

// Worked numbers: " Title " is 7 wide in a 40-wide frame, so (40 - 7) / 2 = 16 puts it at column
// 36 of row 5. "centre" is 6 wide in the 38-wide inner area, giving 21 + 16 = 37 on row 6 + 2 = 8.
// Offset (3, 3) becomes (24, 9).
TEST_F(DialogTest, TitlesAndCentredTexts) {
    Dialog dlg(20, 5, 59, 12, 0x70);
    dlg.AddStaticText(-1, -1, L" Title ");
    dlg.AddStaticText(-1, 2, L"centre");
    dlg.AddStaticText(3, 3, L"at 3", 0x1E);
    EXPECT_EQ(Text(36, 5, 7), L" Title ");
    EXPECT_EQ(Char(35, 5), 0x2550);
    EXPECT_EQ(Text(37, 8, 6), L"centre");
    EXPECT_EQ(Text(24, 9, 4), L"at 3");
    EXPECT_EQ(Attr(24, 9), 0x1E);
}

// The worker's SendMessage must wait for the lock held here. WithoutDialogLocks lets go of it
// while joining and takes it back afterwards, and the list redraw shows the message arrived.
TEST_F(DialogTest, AWorkerWaitingInSendMessageIsJoinedWithoutTheLock) {
    int current = 0;
    WestringStore items;
    for (const wchar_t* s : {L"one", L"two"})
        items.AddObject(new Westring(s));
    Dialog dlg(-1, -2, 30, 8, 0x70);
    int list = dlg.AddListBox(0, 0, 1, 20, 4, items, current);
    std::atomic<bool> sent{false};
    std::thread worker;
    {
        qv::DialogLock lock(dlg);
        worker = std::thread([&] {
            items.AddObject(new Westring(L"three"));
            Event message;
            // The new count, three, travels in the key field, matching the three strings now in
            // items.
            message.type = qv::MsgSetCount;
            message.key = 3;
            dlg.SendMessage(list, message);
            sent = true;
        });
        // The worker waits for the lock this thread holds: joining it with
        // the lock held would never return.
        qv::WithoutDialogLocks([&] { worker.join(); });
        EXPECT_TRUE(qv::HoldsDialogLocks());
    }
    EXPECT_TRUE(sent);
    EXPECT_FALSE(qv::HoldsDialogLocks());
    EXPECT_EQ(Text(26, 11, 5), L"three");
}

}  // namespace
