// Key translation (key value + modifier state + hardware key code -> key
// code), the Alt table, modifier tracking, and reading keys with getkey.
#include <set>
#include <string>

#include "console/console_fixture.h"
#include "console/events.h"
#include "console/keymap.h"
#include "console/keys.h"
#include "console/keysyms.h"

using namespace qv;

namespace {

// Short names for the modifier masks keep the table rows on one line.
constexpr unsigned S = ShiftMask, C = ControlMask, A = AltMask;

// keycode is the hardware key code and is 0 where the mapping does not depend on it; code is what
// getkey must return.
struct KeyCase {
    unsigned keyval;
    unsigned state;
    unsigned keycode;
    int code;
};

// Relies on the F-key values being consecutive, so F(1) is xk::F1 and F(12) is xk::F1 + 11.
unsigned F(int n) { return xk::F1 + n - 1; }

// Expected codes written out from the PC keyboard's numbering, not from the
// table under test.
std::vector<KeyCase> KeyCases() {
    std::vector<KeyCase> v;
    // F1 to F10: plain gives 0x1003B + n - 1, so F10 gives 0x10044. Shift combinations use 0x3xxxx
    // where the others use 0x1xxxx; Ctrl-Shift-F1, 0x3005E, shares its low part with Ctrl-F1,
    // 0x1005E.
    for (int n = 1; n <= 10; ++n) {
        v.push_back({F(n), 0, 0, 0x1003B + n - 1});
        v.push_back({F(n), S, 0, 0x30054 + n - 1});
        v.push_back({F(n), C, 0, 0x1005E + n - 1});
        v.push_back({F(n), A, 0, 0x10068 + n - 1});
        v.push_back({F(n), C | S, 0, 0x3005E + n - 1});
        v.push_back({F(n), A | S, 0, 0x30068 + n - 1});
    }
    // F11 and F12 take a different base: F12 plain is 0x10085 + 1 = 0x10086, and Alt-Shift-F12 is
    // 0x3008C.
    for (int n = 11; n <= 12; ++n) {
        int i = n - 11;
        v.push_back({F(n), 0, 0, 0x10085 + i});
        v.push_back({F(n), S, 0, 0x30087 + i});
        v.push_back({F(n), C, 0, 0x10089 + i});
        v.push_back({F(n), A, 0, 0x1008B + i});
        v.push_back({F(n), C | S, 0, 0x30089 + i});
        v.push_back({F(n), A | S, 0, 0x3008B + i});
    }
    // Cursor block: main key and keypad key alike.  -1: no code.
    struct Cursor {
        // The plain, Shift and Ctrl columns always hold a code; only Alt and Ctrl-Shift can hold
        // -1.
        unsigned key, kp;
        int plain, shift, ctrl, alt, ctrl_shift;
    } cursor[] = {
        {xk::Home, xk::KP_Home, 0x10047, 0x30047, 0x10077, 0x10097, 0x30077},
        {xk::Up, xk::KP_Up, 0x10048, 0x30048, 0x1008D, 0x10098, -1},
        {xk::Prior, xk::KP_Prior, 0x10049, 0x30049, 0x10084, -1, 0x30084},
        {xk::Left, xk::KP_Left, 0x1004B, 0x3004B, 0x10073, 0x1009B, 0x30073},
        {xk::Right, xk::KP_Right, 0x1004D, 0x3004D, 0x10074, 0x1009D, 0x30074},
        {xk::End, xk::KP_End, 0x1004F, 0x3004F, 0x10075, -1, 0x30075},
        {xk::Down, xk::KP_Down, 0x10050, 0x30050, 0x10091, 0x100A0, -1},
        {xk::Next, xk::KP_Next, 0x10051, 0x30051, 0x10076, -1, 0x30076},
        {xk::Insert, xk::KP_Insert, 0x10052, 0x30052, 0x10092, -1, 0x30092},
        {xk::Delete, xk::KP_Delete, 0x10053, 0x30053, 0x10093, -1, -1},
    };
    // Each row is pushed for both keysyms, so a keypad key and its main-block key must give the
    // same codes; a -1 column adds no case.
    for (const Cursor& k : cursor)
        for (unsigned key : {k.key, k.kp}) {
            v.push_back({key, 0, 0, k.plain});
            v.push_back({key, S, 0, k.shift});
            v.push_back({key, C, 0, k.ctrl});
            if (k.alt > 0)
                v.push_back({key, A, 0, k.alt});
            if (k.ctrl_shift > 0)
                v.push_back({key, C | S, 0, k.ctrl_shift});
        }
    // The editing keys carry real hardware codes. Plain BackSpace gives 0x10101 and Ctrl-BackSpace
    // 0x7F. Return and keypad Enter map alike, Shift changes neither them nor Escape, and
    // Ctrl-Alt-Escape is still 0x1B. Plain keypad +, - and * keep the ASCII value in the low byte,
    // as in 0x40002B for '+'.
    KeyCase editing[] = {
        {xk::BackSpace, 0, 22, 0x10101},
        {xk::BackSpace, C, 22, 0x7F},
        {xk::BackSpace, A, 22, 0x1000E},
        {xk::BackSpace, A | S, 22, 0x3000E},
        {xk::Return, 0, 36, 0x0D},
        {xk::Return, S, 36, 0x0D},
        {xk::Return, C, 36, 0x0A},
        {xk::Return, A, 36, 0x1001C},
        {xk::Return, C | S, 36, 0x3001C},
        {xk::KP_Enter, 0, 104, 0x0D},
        {xk::KP_Enter, S, 104, 0x0D},
        {xk::KP_Enter, C, 104, 0x0A},
        {xk::KP_Enter, A, 104, 0x1001C},
        {xk::KP_Enter, C | S, 104, 0x3001C},
        {xk::Tab, 0, 23, 0x09},
        {xk::Tab, S, 23, 0x3000F},
        {xk::ISO_Left_Tab, S, 23, 0x3000F},
        {xk::Tab, C, 23, 0x10094},
        {xk::Escape, 0, 9, 0x1B},
        {xk::Escape, S, 9, 0x1B},
        {xk::Escape, C | A, 9, 0x1B},
        {xk::KP_Add, 0, 86, 0x40002B},
        {xk::KP_Add, C, 86, 0x10090},
        {xk::KP_Add, A, 86, 0x1004E},
        {xk::KP_Add, C | S, 86, 0x30090},
        {xk::KP_Subtract, 0, 82, 0x40002D},
        {xk::KP_Subtract, C, 82, 0x1008E},
        {xk::KP_Subtract, A, 82, 0x1004A},
        {xk::KP_Subtract, C | S, 82, 0x3008E},
        {xk::KP_Multiply, 0, 63, 0x40002A},
        // Keypad 5 with Ctrl, with and without Num Lock.
        {xk::KP_Begin, C, 84, 0x40035},
        {xk::KP_Begin, C | S, 84, 0x60035},
        {' ', C, 65, 0x20},
        {'\\', C, 51, 0x1C},
        {'#', C, 51, 0x1C},
        {'\\', C | S, 51, 0x2001C},
        {'|', C | S, 51, 0x2001C},
        {'[', C, 34, 0x1B},
        {']', C, 35, 0x1D},
        {'-', C, 20, 0x1F},
        {'_', C | S, 20, 0x1F},
    };
    v.insert(v.end(), std::begin(editing), std::end(editing));
    // Keypad digits with Ctrl: with Num Lock the code is 0x40030 + d, so Ctrl-7 gives 0x40037, and
    // Ctrl-Shift gives 0x60030 + d.
    for (int d = 0; d <= 9; ++d) {
        v.push_back({xk::KP_0 + d, C | NumLockMask, 0, 0x40030 + d});
        v.push_back({xk::KP_0 + d, C | S, 0, 0x60030 + d});
    }
    // Ctrl and Ctrl-Shift letters; Ctrl-I and Ctrl-M stay apart from Tab
    // and Enter.  Caps Lock delivers upper-case key values.
    for (int i = 0; i < 26; ++i) {
        unsigned lower = 'a' + i, upper = 'A' + i;
        int ctrl = i + 1, ctrl_shift = 0x20000 + i + 1;
        // Without this exception Ctrl-I would give 9 and clash with Tab's 0x09, and Ctrl-M would
        // give 13 and clash with Enter's 0x0D.
        if (lower == 'i') {
            ctrl = 0x10102;
            ctrl_shift = 0x30102;
        }
        if (lower == 'm') {
            ctrl = 0x10103;
            ctrl_shift = 0x30103;
        }
        v.push_back({lower, C, 0, ctrl});
        v.push_back({upper, C | LockMask, 0, ctrl});
        v.push_back({upper, C | S, 0, ctrl_shift});
    }
    // Alt letters follow the keyboard rows: the q row from 0x10010, the a row from 0x1001E and the
    // z row from 0x1002C. Alt-m is 0x1002C + 6 = 0x10032, the value un_alt reverses below.
    const char* alt_letters = "qwertyuiop";
    for (int i = 0; i < 10; ++i)
        v.push_back({unsigned(alt_letters[i]), A, 0, 0x10010 + i});
    alt_letters = "asdfghjkl";
    for (int i = 0; i < 9; ++i)
        v.push_back({unsigned(alt_letters[i]), A, 0, 0x1001E + i});
    alt_letters = "zxcvbnm";
    for (int i = 0; i < 7; ++i)
        v.push_back({unsigned(alt_letters[i]), A, 0, 0x1002C + i});
    // Alt-1 to Alt-9 give 0x10078 to 0x10080; Alt-0 follows them as 0x10081 in the next table.
    for (int d = 1; d <= 9; ++d)
        v.push_back({unsigned('0' + d), A, 0, 0x10078 + d - 1});
    // '#' gives 0x3007A both with Alt alone and with Alt-Shift, and Alt-Shift-~ gives 0x10029, the
    // same code as Alt-`.
    KeyCase alt_other[] = {
        {'0', A, 0, 0x10081},     {'-', A, 0, 0x10082},     {'=', A, 0, 0x10083},
        {'[', A, 0, 0x1001A},     {']', A, 0, 0x1001B},     {';', A, 0, 0x10027},
        {'\'', A, 0, 0x10028},    {'\\', A, 0, 0x1002B},    {',', A, 0, 0x10033},
        {'.', A, 0, 0x10034},     {'`', A, 0, 0x10029},     {'#', A, 0, 0x3007A},
        {'!', A | S, 0, 0x30078}, {'@', A | S, 0, 0x30079}, {'#', A | S, 0, 0x3007A},
        {'$', A | S, 0, 0x3007B}, {'%', A | S, 0, 0x3007C}, {'^', A | S, 0, 0x3007D},
        {'&', A | S, 0, 0x3007E}, {'(', A | S, 0, 0x30080}, {')', A | S, 0, 0x30081},
        {'_', A | S, 0, 0x30082}, {'+', A | S, 0, 0x30083}, {'{', A | S, 0, 0x3001A},
        {'}', A | S, 0, 0x3001B}, {':', A | S, 0, 0x30027}, {'"', A | S, 0, 0x30028},
        {'~', A | S, 0, 0x10029},
    };
    v.insert(v.end(), std::begin(alt_other), std::end(alt_other));
    // Ctrl with the digit row goes by hardware key code (10 is "1", 19 is
    // "0"), whatever the layout makes of the key.
    for (unsigned kc = 10; kc <= 19; ++kc) {
        // Key codes 10 to 18 are digits 1 to 9, and 19 is digit 0.
        int digit = kc == 19 ? 0 : int(kc - 9);
        unsigned sym = '0' + digit;
        v.push_back({sym, C, kc, 0x40000 + digit});
        // Whatever value the layout sends for that key, Ctrl gives the same digit code because
        // only the key code counts.
        v.push_back({0xE9 /* a French layout's "2" */, C, kc, 0x40000 + digit});
        v.push_back({sym, C | S, kc, 0x60000 + digit});
    }
    return v;
}

}  // namespace

TEST_F(ConsoleTest, EveryKeyTableRowGivesItsCode) {
    std::vector<KeyCase> cases = KeyCases();
    for (const KeyCase& k : cases) {
        // Each case is one key event with its keyval, state and key code.
        display.Key(k.keyval, k.state, k.keycode);
        _MEVENT mouse;
        // A time-out of 0 makes getkey return at once instead of waiting for input.
        int code = getkey(nullptr, &mouse, 0);
        EXPECT_EQ(code, k.code) << std::hex << "keyval 0x" << k.keyval << " state 0x" << k.state
                                << " keycode " << std::dec << k.keycode;
        // A second read that finds nothing shows that the key produced exactly one event.
        EXPECT_EQ(getkey(nullptr, nullptr, 0), 0) << "one key, one event";
    }

    // Every row of the table is exercised by the cases above.
    for (const KeyMapRow* row = keymap; row->keyval; ++row) {
        if (row->code == kbShiftChange)
            continue;  // the modifier keys have their own tests
        bool covered = std::any_of(cases.begin(), cases.end(), [&](const KeyCase& k) {
            unsigned keyval = k.keyval >= 'A' && k.keyval <= 'Z' ? k.keyval + 32 : k.keyval;
            unsigned mods = k.state & ModifierMask;
            return keyval == row->keyval && (row->mask == AnyModifiers || row->mask == mods);
        });
        EXPECT_TRUE(covered) << std::hex << "row 0x" << row->keyval << "/0x" << row->mask;
    }
}

TEST_F(ConsoleTest, KeysWithoutACodeGoToTheInputMethod) {
    display.Key('a');
    display.Key('A', S);
    // With Num Lock a keypad digit has no table code and is delivered as the character '7'.
    display.Key(xk::KP_0 + 7, NumLockMask);  // keypad digit with Num Lock
    // UnicodeFlag ORed with a code point gives that character, here 0x20AC.
    display.Key(xk::UnicodeFlag | 0x20AC);
    display.Type(L"\xE9");      // composed by the input method
    // The cursor table has no Alt code for Prior, so this key gives nothing, and the loop's final
    // empty read proves it.
    display.Key(xk::Prior, A);  // Alt-PgUp has no code and no character
    for (int want : {int('a'), int('A'), int('7'), 0x20AC, 0xE9}) {
        _MEVENT mouse;
        EXPECT_EQ(getkey(nullptr, &mouse, 0), want);
        EXPECT_EQ(mouse.shift, 0) << "committed text carries no state";
    }
    EXPECT_EQ(getkey(nullptr, nullptr, 0), 0);
}

TEST(AltKeys, TableHasEveryAltCodeOnceAndUnAltReversesIt) {
    std::set<std::pair<int, wchar_t>> rows;
    // The set drops duplicate (code, character) pairs, so a repeated row would bring the count
    // below 61.
    for (const AltKeyRow& r : alt_keys) {
        EXPECT_NE(r.code, 0);
        rows.insert({r.code, r.ch});
    }
    EXPECT_EQ(rows.size(), 61u);

    struct Case {
        int code, plain;
    } cases[] = {
        {0x1001E, 'a'},
        {0x10010, 'q'},
        {0x10032, 'm'},
        {0x10081, '0'},
        {0x10078, '1'},
        {0x10033, ','},
        {0x10034, '.'},
        {0x10027, ';'},
        {0x10028, '\''},
        {0x1001A, '['},
        {0x1001B, ']'},
        {0x10082, '-'},
        {0x10083, '='},
        {0x1002B, '\\'},
        {0x30082, '_'},
        {0x30083, '+'},
        {0x30078, '!'},
        {0x30079, '@'},
        {0x3007A, '#'},
        {0x3007E, '&'},
        {0x30080, '('},
        {0x30081, ')'},
        {0x3001A, '{'},
        {0x3001B, '}'},
        {0x30028, '"'},
        // Alt-` and Alt-~ share 0x10029; the back quote comes first.
        {0x10029, '`'},
        // Not Alt codes: unchanged.
        {'a', 'a'},
        {0x1003B, 0x1003B},
        {0x30027, 0x30027},
    };
    // un_alt returns the plain character for an Alt code and any other value unchanged. Of two
    // rows with one code, the first wins. 0x30027, which Alt-Shift-: gives in the key table, is
    // still among the values left unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(un_alt(c.code), c.plain) << std::hex << c.code;
}

TEST_F(ConsoleTest, ModifierKeysReportTheStateAfterThemselves) {
    struct Step {
        bool press;
        unsigned keyval, state_before, keycode, state_after;
    } steps[] = {
        {true, xk::Shift_L, 0, 50, S},
        {false, xk::Shift_L, S, 50, 0},
        // Both Shift keys: releasing one keeps Shift.
        {true, xk::Shift_L, 0, 50, S},
        {true, xk::Shift_R, S, 62, S},
        {false, xk::Shift_R, S, 62, S},
        {false, xk::Shift_L, S, 50, 0},
        // Shift then Alt: the Alt key sends Meta, and is Alt all the same.
        {true, xk::Shift_L, 0, 50, S},
        {true, xk::Meta_L, S, 64, S | A},
        {false, xk::Shift_L, S | A, 50, A},
        {false, xk::Alt_L, A, 64, 0},
        {true, xk::Control_R, NumLockMask, 105, C | NumLockMask},
        {false, xk::Control_R, C | NumLockMask, 105, NumLockMask},
    };
    // Each press and each release of a modifier queues kbShiftChange, and mouse.shift holds the
    // state after the key, not the state_before the event carried.
    for (const Step& s : steps) {
        if (s.press)
            display.PressKey(s.keyval, s.state_before, s.keycode);
        else
            display.ReleaseKey(s.keyval, s.state_before, s.keycode);
        _MEVENT mouse;
        EXPECT_EQ(getkey(nullptr, &mouse, 0), kbShiftChange);
        EXPECT_EQ(mouse.shift, s.state_after) << std::hex << s.keyval << (s.press ? " press" : " release");
        // The global alt_on must carry the same full state as the event.
        EXPECT_EQ(alt_on, s.state_after);
    }
    // Releasing an ordinary key queues nothing.
    display.ReleaseKey('a', 0, 38);
    EXPECT_EQ(getkey(nullptr, nullptr, 0), 0);
}

TEST_F(ConsoleTest, AModifierChangeSeenByAnotherReaderIsReportedFirst) {
    // A dialog takes Shift-F5 itself; the main loop's next getkey reports
    // the new state before it reads on.
    display.Key(F(5), S);
    CConsole::TEvent ev;
    // GetEvent takes the Shift-F5 event for another reader, so getkey never sees it.
    ASSERT_TRUE(con->GetEvent(ev, 0));
    display.Key('z');
    _MEVENT mouse;
    EXPECT_EQ(getkey(nullptr, &mouse, 0), kbShiftChange);
    EXPECT_EQ(mouse.shift, S);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 'z');
    // After 'z' arrives with no modifiers, alt_on is back to 0.
    EXPECT_EQ(alt_on, 0u);
}

TEST_F(ConsoleTest, DoubleClicksComeAsPressReleasePressDoubleRelease) {
    display.Click(4, 5);
    display.Click(4, 5);
    // 1000 ms is too long a gap for a double click.
    display.AdvanceClock(1000);
    display.Click(4, 5);  // too late for a double click
    display.Click(7, 8, 3);
    display.Click(7, 8, 3);  // a right double click is one more right press
    // A left double click comes as press, double click, release. A right one gives no double-click
    // event: it is one more RightPress, so two right presses follow each other.
    int want[] = {_MEVENT::LeftPress,    _MEVENT::LeftRelease, _MEVENT::LeftPress,   _MEVENT::LeftDoubleClick,
                  _MEVENT::LeftRelease,  _MEVENT::LeftPress,   _MEVENT::LeftRelease, _MEVENT::RightPress,
                  _MEVENT::RightRelease, _MEVENT::RightPress,  _MEVENT::RightPress,  _MEVENT::RightRelease};
    for (int type : want) {
        _MEVENT mouse;
        ASSERT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
        EXPECT_EQ(mouse.type, type);
    }
    EXPECT_EQ(getkey(nullptr, nullptr, 0), 0);
}

TEST_F(ConsoleTest, MousePositionsAreCellsInsideTheGrid) {
    struct Case {
        int x, y, want_x, want_y;
    } cases[] = {{10, 3, 10, 3}, {-4, 2, 0, 2}, {100, -1, 79, 0}, {79, 40, 79, 24}};
    for (const Case& c : cases) {
        display.Press(c.x, c.y);
        // The clock jump puts each press too far from the last to form a double click.
        display.AdvanceClock(1000);
        _MEVENT mouse;
        ASSERT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
        EXPECT_EQ(mouse.x, c.want_x);
        EXPECT_EQ(mouse.y, c.want_y);
    }
    // The wheel position (200,200) is pulled to (79,24) like a click, and it carries Ctrl.
    display.Wheel(200, 200, -1, C);
    _MEVENT mouse;
    ASSERT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::WheelMove);
    EXPECT_EQ(mouse.wheel, -1);
    EXPECT_EQ(mouse.x, 79);
    EXPECT_EQ(mouse.shift, C);
    // The Ctrl state that came with the wheel is reported as a separate kbShiftChange after the
    // wheel event.
    EXPECT_EQ(getkey(nullptr, &mouse, 0), kbShiftChange);  // Ctrl came with the wheel
}

TEST_F(ConsoleTest, DragsAndTheMiddleButton) {
    // Motion with button 1 is a left drag and with button 3 a right drag; with no button nothing
    // is queued.
    display.Motion(2, 2, 1);
    display.Motion(3, 2, 3);
    display.Motion(4, 2, 0);  // no button: not a drag
    display.Click(5, 5, 2);   // middle button
    _MEVENT mouse;
    ASSERT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::LeftDrag);
    ASSERT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::RightDrag);
    // The middle click queues nothing for getkey, so these reads find the queue empty.
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 0);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 0);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 0);

    // A dialog reading with a time-out sees the middle click as nothing.
    display.Click(5, 5, 2);
    Event e;
    // A dialog's Event also gets nothing from the middle button, and its read times out.
    e.GetEvent(0);
    EXPECT_EQ(e.type, Event::Timeout);
}

TEST_F(ConsoleTest, CheckEscConsumesOneEventAndNeverWaits) {
    // check_esc returns false on an empty queue and never waits, and CheckEvent only peeks.
    EXPECT_FALSE(check_esc());
    EXPECT_FALSE(CheckEvent());
    display.Key('a');
    EXPECT_TRUE(CheckEvent());
    // check_esc took the 'a' and returned false, because only Escape counts.
    EXPECT_FALSE(check_esc());
    EXPECT_FALSE(CheckEvent());  // the "a" is gone
    display.Key(xk::Escape);
    EXPECT_TRUE(check_esc());
    int scan = 99;
    // With a time-out of 0 and nothing queued, getkey returns 0 at once and writes 0 through the
    // scan pointer.
    EXPECT_EQ(getkey(&scan, nullptr, 0), 0);  // empty queue, time-out 0: at once
    EXPECT_EQ(scan, 0);
}

TEST_F(ConsoleTest, TakingAKeyLeavesTheOtherEventsInOrder) {
    EXPECT_FALSE(console->TakeKey(kbEsc));
    display.Key('a');
    display.Click(3, 4);
    display.Key(xk::Escape);
    display.Key('b');
    // TakeKey removes only the first matching key, and the events around it keep their order; the
    // click gives both a press and a release.
    EXPECT_TRUE(console->TakeKey(kbEsc));
    EXPECT_FALSE(console->TakeKey(kbEsc)) << "only one was queued";
    _MEVENT mouse;
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 'a');
    EXPECT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::LeftPress);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::LeftRelease);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 'b');
}

TEST_F(ConsoleTest, ClosingTheWindowDeliversF10) {
    // Closing the window arrives as an ordinary kbF10 key.
    display.CloseWindow();
    EXPECT_EQ(getkey(nullptr, nullptr, 0), kbF10);
}

TEST_F(ConsoleTest, DialogEventsMapMouseKindsAndSkipModifierChanges) {
    display.PressKey(xk::Shift_L, 0, 50);
    // Shift-F5 gives 0x30054 + 4 = 0x30058, as in the key table; the Shift press and release
    // around it are skipped by Event.
    display.Key(F(5), S);
    display.ReleaseKey(xk::Shift_L, S, 50);
    display.Press(3, 4);
    // A right drag gives no dialog event, so only the left drag that follows appears.
    display.Motion(5, 4, 3);  // right drag: skipped
    display.Motion(6, 4, 1);
    display.Release(6, 4);
    display.Wheel(0, 0, 1);
    display.Key('q', A);
    struct Want {
        int type, key, x, y;
    } want[] = {{Event::KeyPress, 0x30058, 0, 0}, {Event::LeftPress, 0, 3, 4},
                {Event::LeftDrag, 0, 6, 4},       {Event::LeftRelease, 0, 6, 4},
                {Event::Wheel, 1, 0, 0},          {Event::KeyPress, 0x10010, 0, 0}};
    for (const Want& w : want) {
        Event e;
        e.GetEvent(0);
        EXPECT_EQ(e.type, w.type);
        EXPECT_EQ(e.key, w.key);
        if (w.type != Event::KeyPress) {
            EXPECT_EQ(e.x, w.x);
            EXPECT_EQ(e.y, w.y);
        }
        // UnAlt follows un_alt for key presses, so Alt-q gives 'q'; other events give -1.
        EXPECT_EQ(e.UnAlt(), w.type == Event::KeyPress ? un_alt(w.key) : -1);
    }
    Event e;
    e.GetEvent(0);
    // Once all the events are read, a read with time-out 0 gives Timeout.
    EXPECT_EQ(e.type, Event::Timeout);
}

TEST_F(ConsoleTest, KeysGoToAnAttachedTerminalInsteadOfTheQueue) {
    struct Recorder : TerminalKeySink {
        std::vector<int> keys;
        void Key(int code) override { keys.push_back(code); }
    } terminal;
    // Attaching and detaching are done while holding the display lock.
    display.Lock();
    con->AttachTerminal(&terminal);
    display.Unlock();
    display.Key(F(1));
    // Typed text reaches the terminal one character at a time, after F1 as 0x1003B.
    display.Type(L"ls");
    // Clicks are neither sent to the terminal nor queued; the wheel event is queued for the
    // program.
    display.Click(1, 1);     // clicks are not for the terminal
    display.Wheel(1, 1, 1);  // the wheel still is for the program
    display.Lock();
    con->AttachTerminal(nullptr);
    display.Unlock();
    EXPECT_EQ(terminal.keys, (std::vector<int>{0x1003B, 'l', 's'}));
    _MEVENT mouse;
    EXPECT_EQ(getkey(nullptr, &mouse, 0), kbMouse);
    EXPECT_EQ(mouse.type, _MEVENT::WheelMove);
    EXPECT_EQ(getkey(nullptr, &mouse, 0), 0);
}

TEST_F(ConsoleTest, WaitingForEverWithoutAnIdleHookWakesOnlyForInput) {
    int got = 0;
    // getkey with no arguments waits with no time-out.
    std::thread program([&] { got = getkey(); });
    // WaitIdle returns once the reader thread is blocked, so the deadline read next is the one it
    // waits with.
    ASSERT_TRUE(display.WaitIdle());
    // With no idle hook the reader has no deadline and wakes only for input.
    EXPECT_EQ(con->ReaderDeadline(), Clock::Never());
    display.Key(F(10));
    program.join();
    EXPECT_EQ(got, kbF10);
}

TEST_F(ConsoleTest, WaitingForEverRunsTheIdleHookEverySecond) {
    std::mutex m;
    std::condition_variable cv;
    int calls = 0;
    // The hook runs on the reader thread, so the count is guarded by the mutex.
    SetIdleHook([&] {
        std::lock_guard guard(m);
        ++calls;
        cv.notify_all();
    });
    int got = 0;
    std::thread program([&] { got = getkey(); });
    ASSERT_TRUE(display.WaitIdle());
    {
        std::lock_guard guard(m);
        // The hook runs once as soon as the wait begins.
        EXPECT_EQ(calls, 1);
    }
    // After that the reader sets its deadline one second ahead on the test clock.
    EXPECT_EQ(con->ReaderDeadline(), display.Time().Now() + std::chrono::seconds(1));
    // Advancing exactly one second reaches the deadline and runs the hook a second time.
    display.AdvanceClock(1000);
    ASSERT_TRUE(display.WaitIdle());
    {
        std::unique_lock lock(m);
        EXPECT_EQ(calls, 2);
    }
    display.Key(F(10));
    program.join();
    EXPECT_EQ(got, kbF10);
    // The hook is cleared so it does not run in later tests.
    SetIdleHook(nullptr);
}
