// The key translation tables: from the toolkit's key value and modifier
// state to the program's key code (keys.h), and from Alt codes back to
// their plain characters.
#pragma once

namespace qv {
// One row of keymap: the key value, the exact combination of ShiftMask,
// ControlMask and AltMask it applies to (AnyModifiers: every combination),
// and the key code.
struct KeyMapRow {
    unsigned keyval;
    unsigned mask;
    int code;
};
constexpr unsigned AnyModifiers = 0xFFFFFFFFu;
}  // namespace qv

// Ends with a row whose key value is 0.
extern const qv::KeyMapRow keymap[];

namespace qv {
// (Alt key code, plain character), 61 rows; the first match wins.
struct AltKeyRow {
    int code;
    wchar_t ch;
};
constexpr int AltKeyCount = 61;
}  // namespace qv
extern const qv::AltKeyRow alt_keys[qv::AltKeyCount];

namespace qv {
// The key code for keyval with the modifiers (state & ModifierMask), or 0
// when the table has none (the key then goes to the input method).  Key
// values 'A'-'Z' are looked up as lower case.
int TranslateKey(unsigned keyval, unsigned state);

// True for the keys whose only job is to change the modifier state.
bool IsModifierKey(unsigned keyval);
// ShiftMask, ControlMask or AltMask for a modifier key, else 0.
unsigned ModifierBitOfKey(unsigned keyval);
}  // namespace qv
