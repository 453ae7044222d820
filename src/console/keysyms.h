// The X key values (keysyms) the key tables name.  Latin-1 keys carry their
// character's code (XK_a is 'a'); keys outside Latin-1 that have a Unicode
// character are 0x01000000 | code point.
#pragma once

namespace xk {

constexpr unsigned BackSpace = 0xFF08;
constexpr unsigned Tab = 0xFF09;
constexpr unsigned Return = 0xFF0D;
constexpr unsigned Pause = 0xFF13;
constexpr unsigned Escape = 0xFF1B;
constexpr unsigned Home = 0xFF50;
constexpr unsigned Left = 0xFF51;
constexpr unsigned Up = 0xFF52;
constexpr unsigned Right = 0xFF53;
constexpr unsigned Down = 0xFF54;
constexpr unsigned Prior = 0xFF55;  // Page Up
constexpr unsigned Next = 0xFF56;   // Page Down
constexpr unsigned End = 0xFF57;
constexpr unsigned Insert = 0xFF63;
constexpr unsigned Break = 0xFF6B;
constexpr unsigned Delete = 0xFFFF;
constexpr unsigned ISO_Left_Tab = 0xFE20;  // Shift-Tab on most layouts

constexpr unsigned KP_Enter = 0xFF8D;
constexpr unsigned KP_Home = 0xFF95;
constexpr unsigned KP_Left = 0xFF96;
constexpr unsigned KP_Up = 0xFF97;
constexpr unsigned KP_Right = 0xFF98;
constexpr unsigned KP_Down = 0xFF99;
constexpr unsigned KP_Prior = 0xFF9A;
constexpr unsigned KP_Next = 0xFF9B;
constexpr unsigned KP_End = 0xFF9C;
constexpr unsigned KP_Begin = 0xFF9D;  // keypad 5 without Num Lock
constexpr unsigned KP_Insert = 0xFF9E;
constexpr unsigned KP_Delete = 0xFF9F;
constexpr unsigned KP_Multiply = 0xFFAA;
constexpr unsigned KP_Add = 0xFFAB;
constexpr unsigned KP_Subtract = 0xFFAD;
constexpr unsigned KP_Decimal = 0xFFAE;
constexpr unsigned KP_Divide = 0xFFAF;
constexpr unsigned KP_0 = 0xFFB0;  // KP_1 ... KP_9 follow

constexpr unsigned F1 = 0xFFBE;  // F2 ... F12 follow

constexpr unsigned Shift_L = 0xFFE1;
constexpr unsigned Shift_R = 0xFFE2;
constexpr unsigned Control_L = 0xFFE3;
constexpr unsigned Control_R = 0xFFE4;
constexpr unsigned Meta_L = 0xFFE7;  // Alt pressed while Shift is held
constexpr unsigned Meta_R = 0xFFE8;
constexpr unsigned Alt_L = 0xFFE9;
constexpr unsigned Alt_R = 0xFFEA;

constexpr unsigned UnicodeFlag = 0x01000000;

}  // namespace xk

namespace qv {
// Modifier bits of the toolkit's key and pointer state (the X masks).
constexpr unsigned ShiftMask = 1;
constexpr unsigned LockMask = 2;
constexpr unsigned ControlMask = 4;
constexpr unsigned AltMask = 8;       // Mod1
constexpr unsigned NumLockMask = 16;  // Mod2 on common keyboards
constexpr unsigned ModifierMask = ShiftMask | ControlMask | AltMask;

// Hardware key codes 10-19 are the digit row 1 ... 9, 0 of a PC keyboard.
constexpr unsigned FirstDigitRowKeycode = 10;
constexpr unsigned LastDigitRowKeycode = 19;

// The character a key value types, as a simple input method commits it:
// Latin-1 printable keys and Unicode key values give their character,
// keypad digits and operators theirs; anything else gives 0.
wchar_t KeyvalToChar(unsigned keyval);
}  // namespace qv
