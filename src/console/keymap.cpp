/*
 * Translates key values with a modifier state into the program's key codes, using one ordered
 * table that is scanned linearly, where the first matching row wins. A second table pairs Alt key
 * codes with the character typed with them. Small helpers tell which modifier bit a modifier key
 * carries and which character, if any, a key value types. HeadlessDisplay uses KeyvalToChar to
 * commit text for keys the console leaves unconsumed.
 */
#include "console/keymap.h"

#include "console/keys.h"
#include "console/keysyms.h"

using namespace qv;

namespace {

// These short aliases keep each table row on one line. A row's mask is compared with the whole
// modifier set, so C | S matches only Ctrl+Shift.
constexpr unsigned S = ShiftMask;
constexpr unsigned C = ControlMask;
constexpr unsigned A = AltMask;
// A row with this mask matches whatever modifiers are held, which is why modifier keys report
// every press and release and Escape ignores them.
constexpr unsigned Any = AnyModifiers;

}  // namespace

// Rows are tried in order; the first whose key value matches and whose mask
// is Any or equals the modifiers wins.
const KeyMapRow keymap[] = {
    // Modifier keys: every press and release reports the new state.  Meta
    // is what the Alt key sends while Shift is held.
    {xk::Shift_L, Any, kbShiftChange},
    {xk::Shift_R, Any, kbShiftChange},
    {xk::Control_L, Any, kbShiftChange},
    {xk::Control_R, Any, kbShiftChange},
    {xk::Alt_L, Any, kbShiftChange},
    {xk::Alt_R, Any, kbShiftChange},
    {xk::Meta_L, Any, kbShiftChange},
    {xk::Meta_R, Any, kbShiftChange},

    // Function keys.
    {xk::F1 + 0, 0, kbF1},
    {xk::F1 + 0, S, kbShiftF1},
    {xk::F1 + 0, C, kbCtrlF1},
    {xk::F1 + 0, A, kbAltF1},
    {xk::F1 + 0, C | S, kbCtrlShiftF1},
    {xk::F1 + 0, A | S, kbAltShiftF1},
    {xk::F1 + 1, 0, kbF2},
    {xk::F1 + 1, S, kbShiftF2},
    {xk::F1 + 1, C, kbCtrlF2},
    {xk::F1 + 1, A, kbAltF2},
    {xk::F1 + 1, C | S, kbCtrlShiftF2},
    {xk::F1 + 1, A | S, kbAltShiftF2},
    {xk::F1 + 2, 0, kbF3},
    {xk::F1 + 2, S, kbShiftF3},
    {xk::F1 + 2, C, kbCtrlF3},
    {xk::F1 + 2, A, kbAltF3},
    {xk::F1 + 2, C | S, kbCtrlShiftF3},
    {xk::F1 + 2, A | S, kbAltShiftF3},
    {xk::F1 + 3, 0, kbF4},
    {xk::F1 + 3, S, kbShiftF4},
    {xk::F1 + 3, C, kbCtrlF4},
    {xk::F1 + 3, A, kbAltF4},
    {xk::F1 + 3, C | S, kbCtrlShiftF4},
    {xk::F1 + 3, A | S, kbAltShiftF4},
    {xk::F1 + 4, 0, kbF5},
    {xk::F1 + 4, S, kbShiftF5},
    {xk::F1 + 4, C, kbCtrlF5},
    {xk::F1 + 4, A, kbAltF5},
    {xk::F1 + 4, C | S, kbCtrlShiftF5},
    {xk::F1 + 4, A | S, kbAltShiftF5},
    {xk::F1 + 5, 0, kbF6},
    {xk::F1 + 5, S, kbShiftF6},
    {xk::F1 + 5, C, kbCtrlF6},
    {xk::F1 + 5, A, kbAltF6},
    {xk::F1 + 5, C | S, kbCtrlShiftF6},
    {xk::F1 + 5, A | S, kbAltShiftF6},
    {xk::F1 + 6, 0, kbF7},
    {xk::F1 + 6, S, kbShiftF7},
    {xk::F1 + 6, C, kbCtrlF7},
    {xk::F1 + 6, A, kbAltF7},
    {xk::F1 + 6, C | S, kbCtrlShiftF7},
    {xk::F1 + 6, A | S, kbAltShiftF7},
    {xk::F1 + 7, 0, kbF8},
    {xk::F1 + 7, S, kbShiftF8},
    {xk::F1 + 7, C, kbCtrlF8},
    {xk::F1 + 7, A, kbAltF8},
    {xk::F1 + 7, C | S, kbCtrlShiftF8},
    {xk::F1 + 7, A | S, kbAltShiftF8},
    {xk::F1 + 8, 0, kbF9},
    {xk::F1 + 8, S, kbShiftF9},
    {xk::F1 + 8, C, kbCtrlF9},
    {xk::F1 + 8, A, kbAltF9},
    {xk::F1 + 8, C | S, kbCtrlShiftF9},
    {xk::F1 + 8, A | S, kbAltShiftF9},
    {xk::F1 + 9, 0, kbF10},
    {xk::F1 + 9, S, kbShiftF10},
    {xk::F1 + 9, C, kbCtrlF10},
    {xk::F1 + 9, A, kbAltF10},
    {xk::F1 + 9, C | S, kbCtrlShiftF10},
    {xk::F1 + 9, A | S, kbAltShiftF10},
    {xk::F1 + 10, 0, kbF11},
    {xk::F1 + 10, S, kbShiftF11},
    {xk::F1 + 10, C, kbCtrlF11},
    {xk::F1 + 10, A, kbAltF11},
    {xk::F1 + 10, C | S, kbCtrlShiftF11},
    {xk::F1 + 10, A | S, kbAltShiftF11},
    {xk::F1 + 11, 0, kbF12},
    {xk::F1 + 11, S, kbShiftF12},
    {xk::F1 + 11, C, kbCtrlF12},
    {xk::F1 + 11, A, kbAltF12},
    {xk::F1 + 11, C | S, kbCtrlShiftF12},
    {xk::F1 + 11, A | S, kbAltShiftF12},

    // Cursor block, and the keypad's cursor keys the same way.
    {xk::Home, 0, kbHome},
    {xk::Home, S, kbShiftHome},
    {xk::Home, C, kbCtrlHome},
    {xk::Home, A, kbAltHome},
    {xk::Home, C | S, kbCtrlShiftHome},
    {xk::KP_Home, 0, kbHome},
    {xk::KP_Home, S, kbShiftHome},
    {xk::KP_Home, C, kbCtrlHome},
    {xk::KP_Home, A, kbAltHome},
    {xk::KP_Home, C | S, kbCtrlShiftHome},
    {xk::Up, 0, kbUp},
    {xk::Up, S, kbShiftUp},
    {xk::Up, C, kbCtrlUp},
    {xk::Up, A, kbAltUp},
    {xk::KP_Up, 0, kbUp},
    {xk::KP_Up, S, kbShiftUp},
    {xk::KP_Up, C, kbCtrlUp},
    {xk::KP_Up, A, kbAltUp},
    {xk::Prior, 0, kbPgUp},
    {xk::Prior, S, kbShiftPgUp},
    {xk::Prior, C, kbCtrlPgUp},
    {xk::Prior, C | S, kbCtrlShiftPgUp},
    {xk::KP_Prior, 0, kbPgUp},
    {xk::KP_Prior, S, kbShiftPgUp},
    {xk::KP_Prior, C, kbCtrlPgUp},
    {xk::KP_Prior, C | S, kbCtrlShiftPgUp},
    {xk::Left, 0, kbLeft},
    {xk::Left, S, kbShiftLeft},
    {xk::Left, C, kbCtrlLeft},
    {xk::Left, A, kbAltLeft},
    {xk::Left, C | S, kbCtrlShiftLeft},
    {xk::KP_Left, 0, kbLeft},
    {xk::KP_Left, S, kbShiftLeft},
    {xk::KP_Left, C, kbCtrlLeft},
    {xk::KP_Left, A, kbAltLeft},
    {xk::KP_Left, C | S, kbCtrlShiftLeft},
    {xk::Right, 0, kbRight},
    {xk::Right, S, kbShiftRight},
    {xk::Right, C, kbCtrlRight},
    {xk::Right, A, kbAltRight},
    {xk::Right, C | S, kbCtrlShiftRight},
    {xk::KP_Right, 0, kbRight},
    {xk::KP_Right, S, kbShiftRight},
    {xk::KP_Right, C, kbCtrlRight},
    {xk::KP_Right, A, kbAltRight},
    {xk::KP_Right, C | S, kbCtrlShiftRight},
    {xk::End, 0, kbEnd},
    {xk::End, S, kbShiftEnd},
    {xk::End, C, kbCtrlEnd},
    {xk::End, C | S, kbCtrlShiftEnd},
    {xk::KP_End, 0, kbEnd},
    {xk::KP_End, S, kbShiftEnd},
    {xk::KP_End, C, kbCtrlEnd},
    {xk::KP_End, C | S, kbCtrlShiftEnd},
    {xk::Down, 0, kbDown},
    {xk::Down, S, kbShiftDown},
    {xk::Down, C, kbCtrlDown},
    {xk::Down, A, kbAltDown},
    {xk::KP_Down, 0, kbDown},
    {xk::KP_Down, S, kbShiftDown},
    {xk::KP_Down, C, kbCtrlDown},
    {xk::KP_Down, A, kbAltDown},
    {xk::Next, 0, kbPgDn},
    {xk::Next, S, kbShiftPgDn},
    {xk::Next, C, kbCtrlPgDn},
    {xk::Next, C | S, kbCtrlShiftPgDn},
    {xk::KP_Next, 0, kbPgDn},
    {xk::KP_Next, S, kbShiftPgDn},
    {xk::KP_Next, C, kbCtrlPgDn},
    {xk::KP_Next, C | S, kbCtrlShiftPgDn},
    {xk::Insert, 0, kbIns},
    {xk::Insert, S, kbShiftIns},
    {xk::Insert, C, kbCtrlIns},
    {xk::Insert, C | S, kbCtrlShiftIns},
    {xk::KP_Insert, 0, kbIns},
    {xk::KP_Insert, S, kbShiftIns},
    {xk::KP_Insert, C, kbCtrlIns},
    {xk::KP_Insert, C | S, kbCtrlShiftIns},
    {xk::Delete, 0, kbDel},
    {xk::Delete, S, kbShiftDel},
    {xk::Delete, C, kbCtrlDel},
    {xk::KP_Delete, 0, kbDel},
    {xk::KP_Delete, S, kbShiftDel},
    {xk::KP_Delete, C, kbCtrlDel},

    // Editing keys.
    {xk::BackSpace, 0, kbBackspace},
    {xk::BackSpace, C, kbCtrlBackspace},
    {xk::BackSpace, A, kbAltBackspace},
    {xk::BackSpace, A | S, kbAltShiftBackspace},
    {xk::Return, 0, kbEnter},
    {xk::Return, S, kbEnter},
    {xk::Return, C, kbCtrlEnter},
    {xk::Return, A, kbAltEnter},
    {xk::Return, C | S, kbCtrlShiftEnter},
    {xk::KP_Enter, 0, kbEnter},
    {xk::KP_Enter, S, kbEnter},
    {xk::KP_Enter, C, kbCtrlEnter},
    {xk::KP_Enter, A, kbAltEnter},
    {xk::KP_Enter, C | S, kbCtrlShiftEnter},
    {xk::Tab, 0, kbTab},
    {xk::Tab, S, kbShiftTab},
    {xk::ISO_Left_Tab, S, kbShiftTab},
    {xk::Tab, C, kbCtrlTab},
    {xk::Escape, Any, kbEsc},

    // Grey keypad keys.
    {xk::KP_Add, 0, kbGreyPlus},
    {xk::KP_Add, C, kbCtrlGreyPlus},
    {xk::KP_Add, A, kbAltGreyPlus},
    {xk::KP_Add, C | S, kbCtrlShiftGreyPlus},
    {xk::KP_Subtract, 0, kbGreyMinus},
    {xk::KP_Subtract, C, kbCtrlGreyMinus},
    {xk::KP_Subtract, A, kbAltGreyMinus},
    {xk::KP_Subtract, C | S, kbCtrlShiftGreyMinus},
    {xk::KP_Multiply, 0, kbGreyStar},

    // Ctrl with the keypad digits (Num Lock on), and keypad 5 without it.
    {xk::KP_0 + 0, C, kbCtrlKeypadDigit + 0},
    {xk::KP_0 + 0, C | S, kbCtrlShiftKeypadDigit + 0},
    {xk::KP_0 + 1, C, kbCtrlKeypadDigit + 1},
    {xk::KP_0 + 1, C | S, kbCtrlShiftKeypadDigit + 1},
    {xk::KP_0 + 2, C, kbCtrlKeypadDigit + 2},
    {xk::KP_0 + 2, C | S, kbCtrlShiftKeypadDigit + 2},
    {xk::KP_0 + 3, C, kbCtrlKeypadDigit + 3},
    {xk::KP_0 + 3, C | S, kbCtrlShiftKeypadDigit + 3},
    {xk::KP_0 + 4, C, kbCtrlKeypadDigit + 4},
    {xk::KP_0 + 4, C | S, kbCtrlShiftKeypadDigit + 4},
    {xk::KP_0 + 5, C, kbCtrlKeypadDigit + 5},
    {xk::KP_0 + 5, C | S, kbCtrlShiftKeypadDigit + 5},
    {xk::KP_0 + 6, C, kbCtrlKeypadDigit + 6},
    {xk::KP_0 + 6, C | S, kbCtrlShiftKeypadDigit + 6},
    {xk::KP_0 + 7, C, kbCtrlKeypadDigit + 7},
    {xk::KP_0 + 7, C | S, kbCtrlShiftKeypadDigit + 7},
    {xk::KP_0 + 8, C, kbCtrlKeypadDigit + 8},
    {xk::KP_0 + 8, C | S, kbCtrlShiftKeypadDigit + 8},
    {xk::KP_0 + 9, C, kbCtrlKeypadDigit + 9},
    {xk::KP_0 + 9, C | S, kbCtrlShiftKeypadDigit + 9},
    {xk::KP_Begin, C, kbCtrlKeypadDigit + 5},
    {xk::KP_Begin, C | S, kbCtrlShiftKeypadDigit + 5},

    // Ctrl with letters and punctuation.
    {'a', C, kbCtrlA},
    {'b', C, kbCtrlB},
    {'c', C, kbCtrlC},
    {'d', C, kbCtrlD},
    {'e', C, kbCtrlE},
    {'f', C, kbCtrlF},
    {'g', C, kbCtrlG},
    {'h', C, kbCtrlH},
    {'i', C, kbCtrlI},
    {'j', C, kbCtrlJ},
    {'k', C, kbCtrlK},
    {'l', C, kbCtrlL},
    {'m', C, kbCtrlM},
    {'n', C, kbCtrlN},
    {'o', C, kbCtrlO},
    {'p', C, kbCtrlP},
    {'q', C, kbCtrlQ},
    {'r', C, kbCtrlR},
    {'s', C, kbCtrlS},
    {'t', C, kbCtrlT},
    {'u', C, kbCtrlU},
    {'v', C, kbCtrlV},
    {'w', C, kbCtrlW},
    {'x', C, kbCtrlX},
    {'y', C, kbCtrlY},
    {'z', C, kbCtrlZ},
    {'a', C | S, kbCtrlShiftA},
    {'b', C | S, kbCtrlShiftB},
    {'c', C | S, kbCtrlShiftC},
    {'d', C | S, kbCtrlShiftD},
    {'e', C | S, kbCtrlShiftE},
    {'f', C | S, kbCtrlShiftF},
    {'g', C | S, kbCtrlShiftG},
    {'h', C | S, kbCtrlShiftH},
    {'i', C | S, kbCtrlShiftI},
    {'j', C | S, kbCtrlShiftJ},
    {'k', C | S, kbCtrlShiftK},
    {'l', C | S, kbCtrlShiftL},
    {'m', C | S, kbCtrlShiftM},
    {'n', C | S, kbCtrlShiftN},
    {'o', C | S, kbCtrlShiftO},
    {'p', C | S, kbCtrlShiftP},
    {'q', C | S, kbCtrlShiftQ},
    {'r', C | S, kbCtrlShiftR},
    {'s', C | S, kbCtrlShiftS},
    {'t', C | S, kbCtrlShiftT},
    {'u', C | S, kbCtrlShiftU},
    {'v', C | S, kbCtrlShiftV},
    {'w', C | S, kbCtrlShiftW},
    {'x', C | S, kbCtrlShiftX},
    {'y', C | S, kbCtrlShiftY},
    {'z', C | S, kbCtrlShiftZ},
    {' ', C, kbCtrlSpace},
    {'\\', C, kbCtrlBackslash},
    {'#', C, kbCtrlBackslash},
    {'\\', C | S, kbCtrlShiftBackslash},
    {'|', C | S, kbCtrlShiftBackslash},
    {'[', C, kbCtrlLeftBracket},
    {']', C, kbCtrlRightBracket},
    {'-', C, kbCtrlMinus},
    {'_', C | S, kbCtrlMinus},

    // Alt with letters.
    {'a', A, kbAltA},
    {'b', A, kbAltB},
    {'c', A, kbAltC},
    {'d', A, kbAltD},
    {'e', A, kbAltE},
    {'f', A, kbAltF},
    {'g', A, kbAltG},
    {'h', A, kbAltH},
    {'i', A, kbAltI},
    {'j', A, kbAltJ},
    {'k', A, kbAltK},
    {'l', A, kbAltL},
    {'m', A, kbAltM},
    {'n', A, kbAltN},
    {'o', A, kbAltO},
    {'p', A, kbAltP},
    {'q', A, kbAltQ},
    {'r', A, kbAltR},
    {'s', A, kbAltS},
    {'t', A, kbAltT},
    {'u', A, kbAltU},
    {'v', A, kbAltV},
    {'w', A, kbAltW},
    {'x', A, kbAltX},
    {'y', A, kbAltY},
    {'z', A, kbAltZ},

    // Alt with the digit row and punctuation.
    {'1', A, kbAlt1},
    {'2', A, kbAlt2},
    {'3', A, kbAlt3},
    {'4', A, kbAlt4},
    {'5', A, kbAlt5},
    {'6', A, kbAlt6},
    {'7', A, kbAlt7},
    {'8', A, kbAlt8},
    {'9', A, kbAlt9},
    {'0', A, kbAlt0},
    {'-', A, kbAltMinus},
    {'=', A, kbAltEqual},
    {'[', A, kbAltLeftBracket},
    {']', A, kbAltRightBracket},
    {';', A, kbAltSemicolon},
    {'\'', A, kbAltApostrophe},
    {'\\', A, kbAltBackslash},
    {',', A, kbAltComma},
    {'.', A, kbAltPeriod},
    {'`', A, kbAltBackquote},
    {'#', A, kbAltShift3},

    // Alt-Shift with the shifted characters of a US keyboard.
    {'!', A | S, kbAltShift1},
    {'@', A | S, kbAltShift2},
    {'#', A | S, kbAltShift3},
    {'$', A | S, kbAltShift4},
    {'%', A | S, kbAltShift5},
    {'^', A | S, kbAltShift6},
    {'&', A | S, kbAltShift7},
    {'(', A | S, kbAltShift9},
    {')', A | S, kbAltShift0},
    {'_', A | S, kbAltShiftMinus},
    {'+', A | S, kbAltShiftEqual},
    {'{', A | S, kbAltShiftLeftBracket},
    {'}', A | S, kbAltShiftRightBracket},
    {':', A | S, kbAltShiftSemicolon},
    {'"', A | S, kbAltShiftApostrophe},
    {'~', A | S, kbAltBackquote},

    {0, 0, 0},
};

// Pairs each Alt key code with the character typed with it. Rows need not follow the code order.
const AltKeyRow alt_keys[AltKeyCount] = {
    {kbAltA, L'a'},
    {kbAltB, L'b'},
    {kbAltC, L'c'},
    {kbAltD, L'd'},
    {kbAltE, L'e'},
    {kbAltF, L'f'},
    {kbAltG, L'g'},
    {kbAltH, L'h'},
    {kbAltI, L'i'},
    {kbAltJ, L'j'},
    {kbAltK, L'k'},
    {kbAltL, L'l'},
    {kbAltM, L'm'},
    {kbAltN, L'n'},
    {kbAltO, L'o'},
    {kbAltP, L'p'},
    {kbAltQ, L'q'},
    {kbAltR, L'r'},
    {kbAltS, L's'},
    {kbAltT, L't'},
    {kbAltU, L'u'},
    {kbAltV, L'v'},
    {kbAltW, L'w'},
    {kbAltX, L'x'},
    {kbAltY, L'y'},
    {kbAltZ, L'z'},
    {kbAltComma, L','},
    {kbAlt1, L'1'},
    {kbAlt2, L'2'},
    {kbAlt3, L'3'},
    {kbAlt4, L'4'},
    {kbAlt5, L'5'},
    {kbAlt6, L'6'},
    {kbAlt7, L'7'},
    {kbAlt8, L'8'},
    {kbAlt9, L'9'},
    {kbAlt0, L'0'},
    {kbAltPeriod, L'.'},
    {kbAltSemicolon, L';'},
    {kbAltApostrophe, L'\''},
    {kbAltLeftBracket, L'['},
    {kbAltRightBracket, L']'},
    {kbAltMinus, L'-'},
    {kbAltEqual, L'='},
    {kbAltBackquote, L'`'},
    {kbAltBackslash, L'\\'},
    {kbAltShiftMinus, L'_'},
    {kbAltShiftEqual, L'+'},
    {kbAltShift1, L'!'},
    {kbAltShift2, L'@'},
    {kbAltShift3, L'#'},
    {kbAltShift4, L'$'},
    {kbAltShift5, L'%'},
    {kbAltShift6, L'^'},
    {kbAltShift7, L'&'},
    {kbAltShift9, L'('},
    {kbAltShift0, L')'},
    {kbAltShiftLeftBracket, L'{'},
    {kbAltShiftRightBracket, L'}'},
    {kbAltBackquote, L'~'},
    {kbAltShiftApostrophe, L'"'},
};

namespace qv {

// Returns 0 when no row matches, including any combination the table leaves out, such as Alt with
// Page Up.
int TranslateKey(unsigned keyval, unsigned state) {
    // Bits outside ModifierMask are dropped so that they cannot stop an exact mask match.
    unsigned mods = state & ModifierMask;
    // Uppercase letters fold to lowercase, so Ctrl+Shift+A arriving as 'A' matches the 'a' row
    // with C | S. Shift with a plain letter finds no row and gives 0.
    if (keyval >= 'A' && keyval <= 'Z')
        keyval += 'a' - 'A';
    // The scan stops at the {0, 0, 0} sentinel row, so a key value of 0 never matches.
    for (const KeyMapRow* row = keymap; row->keyval; ++row)
        if (row->keyval == keyval && (row->mask == AnyModifiers || row->mask == mods))
            return row->code;
    return 0;
}

// Meta counts as Alt because the Alt key sends Meta while Shift is held.
unsigned ModifierBitOfKey(unsigned keyval) {
    switch (keyval) {
    case xk::Shift_L:
    case xk::Shift_R:
        return ShiftMask;
    case xk::Control_L:
    case xk::Control_R:
        return ControlMask;
    case xk::Alt_L:
    case xk::Alt_R:
    case xk::Meta_L:
    case xk::Meta_R:
        return AltMask;
    default:
        return 0;
    }
}

// Only the eight keys listed in ModifierBitOfKey give true.
bool IsModifierKey(unsigned keyval) { return ModifierBitOfKey(keyval) != 0; }

wchar_t KeyvalToChar(unsigned keyval) {
    // Key values 0x20–0x7E and 0xA0–0xFF are taken as the character with the same code, so 'a'
    // gives L'a' and 0xE9 gives U+00E9.
    if ((keyval >= 0x20 && keyval <= 0x7E) || (keyval >= 0xA0 && keyval <= 0xFF))
        return static_cast<wchar_t>(keyval);
    // Key values carrying UnicodeFlag in their top byte hold the code point in their low 24 bits.
    if ((keyval & 0xFF000000u) == xk::UnicodeFlag)
        return static_cast<wchar_t>(keyval & 0x00FFFFFFu);
    // Keypad digits give ASCII digits; KP_0 + 7 gives L'7'.
    if (keyval >= xk::KP_0 && keyval <= xk::KP_0 + 9)
        return static_cast<wchar_t>(L'0' + (keyval - xk::KP_0));
    switch (keyval) {
    case xk::KP_Decimal:
        return L'.';
    case xk::KP_Divide:
        return L'/';
    case xk::KP_Multiply:
        return L'*';
    case xk::KP_Add:
        return L'+';
    case xk::KP_Subtract:
        return L'-';
    // Any other key, such as a function or cursor key, types nothing and returns 0.
    default:
        return 0;
    }
}

}  // namespace qv
