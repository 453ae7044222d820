// Key codes: one int per key, as every event loop of the program compares
// them.  Names are kb + the modifiers (none, Shift, Ctrl, Alt, CtrlShift or
// AltShift) + the key: kbF1, kbShiftF1, kbCtrlShiftF1, kbAltX, kbCtrlPgDn,
// kbCtrlShiftM, kbAltShift1 (Alt-!).
//
//   0x0000-0xFFFF   a character, its code point (Enter 0x0D, Tab 9, Esc
//                   0x1B, Ctrl+letter 1-26)
//   0x10000 | s     an extended key with PC BIOS extended code s
//   + 0x20000       Shift was held
//   0x40000 | d     Ctrl with digit d of the main row (0x60000 | d with
//                   Shift); Ctrl with keypad digit d gives 0x40030 + d
//   0x400000 | c    the grey keypad keys + - * without modifiers
//   0x100000 + n    command n of the menu bar (never typed)
//   0x200000        a mouse event (details in the _MEVENT record)
//   0x10100         the modifier state changed
#pragma once

namespace qv {
constexpr int kbExtended = 0x10000;
constexpr int kbShiftFlag = 0x20000;
constexpr int kbCtrlDigit = 0x40000;             // | digit
constexpr int kbCtrlShiftDigit = 0x60000;        // | digit
constexpr int kbCtrlKeypadDigit = 0x40030;       // + digit
constexpr int kbCtrlShiftKeypadDigit = 0x60030;  // + digit
constexpr int kbGreyFlag = 0x400000;
constexpr int kbMenuCommand = 0x100000;  // + command number
constexpr int kbMouse = 0x200000;
constexpr int kbShiftChange = 0x10100;

// True for Ctrl+digit and Ctrl-Shift+digit of the main row or the keypad;
// CtrlDigitValue gives the digit.
constexpr bool IsCtrlDigit(int k) {
    int base = k & ~kbShiftFlag;
    return (base >= kbCtrlDigit && base <= kbCtrlDigit + 9) ||
           (base >= kbCtrlKeypadDigit && base <= kbCtrlKeypadDigit + 9);
}
constexpr int CtrlDigitValue(int k) { return k & 0x0F; }

// Function keys: plain, Shift, Ctrl, Alt, Ctrl-Shift, Alt-Shift.
constexpr int kbF1 = 0x1003B;
constexpr int kbShiftF1 = 0x30054;
constexpr int kbCtrlF1 = 0x1005E;
constexpr int kbAltF1 = 0x10068;
constexpr int kbCtrlShiftF1 = 0x3005E;
constexpr int kbAltShiftF1 = 0x30068;
constexpr int kbF2 = 0x1003C;
constexpr int kbShiftF2 = 0x30055;
constexpr int kbCtrlF2 = 0x1005F;
constexpr int kbAltF2 = 0x10069;
constexpr int kbCtrlShiftF2 = 0x3005F;
constexpr int kbAltShiftF2 = 0x30069;
constexpr int kbF3 = 0x1003D;
constexpr int kbShiftF3 = 0x30056;
constexpr int kbCtrlF3 = 0x10060;
constexpr int kbAltF3 = 0x1006A;
constexpr int kbCtrlShiftF3 = 0x30060;
constexpr int kbAltShiftF3 = 0x3006A;
constexpr int kbF4 = 0x1003E;
constexpr int kbShiftF4 = 0x30057;
constexpr int kbCtrlF4 = 0x10061;
constexpr int kbAltF4 = 0x1006B;
constexpr int kbCtrlShiftF4 = 0x30061;
constexpr int kbAltShiftF4 = 0x3006B;
constexpr int kbF5 = 0x1003F;
constexpr int kbShiftF5 = 0x30058;
constexpr int kbCtrlF5 = 0x10062;
constexpr int kbAltF5 = 0x1006C;
constexpr int kbCtrlShiftF5 = 0x30062;
constexpr int kbAltShiftF5 = 0x3006C;
constexpr int kbF6 = 0x10040;
constexpr int kbShiftF6 = 0x30059;
constexpr int kbCtrlF6 = 0x10063;
constexpr int kbAltF6 = 0x1006D;
constexpr int kbCtrlShiftF6 = 0x30063;
constexpr int kbAltShiftF6 = 0x3006D;
constexpr int kbF7 = 0x10041;
constexpr int kbShiftF7 = 0x3005A;
constexpr int kbCtrlF7 = 0x10064;
constexpr int kbAltF7 = 0x1006E;
constexpr int kbCtrlShiftF7 = 0x30064;
constexpr int kbAltShiftF7 = 0x3006E;
constexpr int kbF8 = 0x10042;
constexpr int kbShiftF8 = 0x3005B;
constexpr int kbCtrlF8 = 0x10065;
constexpr int kbAltF8 = 0x1006F;
constexpr int kbCtrlShiftF8 = 0x30065;
constexpr int kbAltShiftF8 = 0x3006F;
constexpr int kbF9 = 0x10043;
constexpr int kbShiftF9 = 0x3005C;
constexpr int kbCtrlF9 = 0x10066;
constexpr int kbAltF9 = 0x10070;
constexpr int kbCtrlShiftF9 = 0x30066;
constexpr int kbAltShiftF9 = 0x30070;
constexpr int kbF10 = 0x10044;
constexpr int kbShiftF10 = 0x3005D;
constexpr int kbCtrlF10 = 0x10067;
constexpr int kbAltF10 = 0x10071;
constexpr int kbCtrlShiftF10 = 0x30067;
constexpr int kbAltShiftF10 = 0x30071;
constexpr int kbF11 = 0x10085;
constexpr int kbShiftF11 = 0x30087;
constexpr int kbCtrlF11 = 0x10089;
constexpr int kbAltF11 = 0x1008B;
constexpr int kbCtrlShiftF11 = 0x30089;
constexpr int kbAltShiftF11 = 0x3008B;
constexpr int kbF12 = 0x10086;
constexpr int kbShiftF12 = 0x30088;
constexpr int kbCtrlF12 = 0x1008A;
constexpr int kbAltF12 = 0x1008C;
constexpr int kbCtrlShiftF12 = 0x3008A;
constexpr int kbAltShiftF12 = 0x3008C;

// Cursor block.
constexpr int kbHome = 0x10047;
constexpr int kbShiftHome = 0x30047;
constexpr int kbCtrlHome = 0x10077;
constexpr int kbAltHome = 0x10097;
constexpr int kbCtrlShiftHome = 0x30077;
constexpr int kbUp = 0x10048;
constexpr int kbShiftUp = 0x30048;
constexpr int kbCtrlUp = 0x1008D;
constexpr int kbAltUp = 0x10098;
constexpr int kbPgUp = 0x10049;
constexpr int kbShiftPgUp = 0x30049;
constexpr int kbCtrlPgUp = 0x10084;
constexpr int kbCtrlShiftPgUp = 0x30084;
constexpr int kbLeft = 0x1004B;
constexpr int kbShiftLeft = 0x3004B;
constexpr int kbCtrlLeft = 0x10073;
constexpr int kbAltLeft = 0x1009B;
constexpr int kbCtrlShiftLeft = 0x30073;
constexpr int kbRight = 0x1004D;
constexpr int kbShiftRight = 0x3004D;
constexpr int kbCtrlRight = 0x10074;
constexpr int kbAltRight = 0x1009D;
constexpr int kbCtrlShiftRight = 0x30074;
constexpr int kbEnd = 0x1004F;
constexpr int kbShiftEnd = 0x3004F;
constexpr int kbCtrlEnd = 0x10075;
constexpr int kbCtrlShiftEnd = 0x30075;
constexpr int kbDown = 0x10050;
constexpr int kbShiftDown = 0x30050;
constexpr int kbCtrlDown = 0x10091;
constexpr int kbAltDown = 0x100A0;
constexpr int kbPgDn = 0x10051;
constexpr int kbShiftPgDn = 0x30051;
constexpr int kbCtrlPgDn = 0x10076;
constexpr int kbCtrlShiftPgDn = 0x30076;
constexpr int kbIns = 0x10052;
constexpr int kbShiftIns = 0x30052;
constexpr int kbCtrlIns = 0x10092;
constexpr int kbCtrlShiftIns = 0x30092;
constexpr int kbDel = 0x10053;
constexpr int kbShiftDel = 0x30053;
constexpr int kbCtrlDel = 0x10093;

// Editing keys.
constexpr int kbBackspace = 0x10101;
constexpr int kbCtrlBackspace = 0x7F;
constexpr int kbAltBackspace = 0x1000E;
constexpr int kbAltShiftBackspace = 0x3000E;
constexpr int kbEnter = 0xD;  // also Shift-Enter and keypad Enter
constexpr int kbCtrlEnter = 0xA;
constexpr int kbAltEnter = 0x1001C;
constexpr int kbCtrlShiftEnter = 0x3001C;
constexpr int kbTab = 0x9;
constexpr int kbShiftTab = 0x3000F;
constexpr int kbCtrlTab = 0x10094;
constexpr int kbEsc = 0x1B;
constexpr int kbCtrlSpace = 0x20;

// Grey keypad keys.
constexpr int kbGreyPlus = 0x40002B;
constexpr int kbCtrlGreyPlus = 0x10090;
constexpr int kbAltGreyPlus = 0x1004E;
constexpr int kbCtrlShiftGreyPlus = 0x30090;
constexpr int kbGreyMinus = 0x40002D;
constexpr int kbCtrlGreyMinus = 0x1008E;
constexpr int kbAltGreyMinus = 0x1004A;
constexpr int kbCtrlShiftGreyMinus = 0x3008E;
constexpr int kbGreyStar = 0x40002A;

// Ctrl and Ctrl-Shift letters (Ctrl-I and Ctrl-M stay apart from Tab and Enter).
constexpr int kbCtrlA = 0x1;
constexpr int kbCtrlB = 0x2;
constexpr int kbCtrlC = 0x3;
constexpr int kbCtrlD = 0x4;
constexpr int kbCtrlE = 0x5;
constexpr int kbCtrlF = 0x6;
constexpr int kbCtrlG = 0x7;
constexpr int kbCtrlH = 0x8;
constexpr int kbCtrlI = 0x10102;
constexpr int kbCtrlJ = 0xA;
constexpr int kbCtrlK = 0xB;
constexpr int kbCtrlL = 0xC;
constexpr int kbCtrlM = 0x10103;
constexpr int kbCtrlN = 0xE;
constexpr int kbCtrlO = 0xF;
constexpr int kbCtrlP = 0x10;
constexpr int kbCtrlQ = 0x11;
constexpr int kbCtrlR = 0x12;
constexpr int kbCtrlS = 0x13;
constexpr int kbCtrlT = 0x14;
constexpr int kbCtrlU = 0x15;
constexpr int kbCtrlV = 0x16;
constexpr int kbCtrlW = 0x17;
constexpr int kbCtrlX = 0x18;
constexpr int kbCtrlY = 0x19;
constexpr int kbCtrlZ = 0x1A;
constexpr int kbCtrlShiftA = 0x20001;
constexpr int kbCtrlShiftB = 0x20002;
constexpr int kbCtrlShiftC = 0x20003;
constexpr int kbCtrlShiftD = 0x20004;
constexpr int kbCtrlShiftE = 0x20005;
constexpr int kbCtrlShiftF = 0x20006;
constexpr int kbCtrlShiftG = 0x20007;
constexpr int kbCtrlShiftH = 0x20008;
constexpr int kbCtrlShiftI = 0x30102;
constexpr int kbCtrlShiftJ = 0x2000A;
constexpr int kbCtrlShiftK = 0x2000B;
constexpr int kbCtrlShiftL = 0x2000C;
constexpr int kbCtrlShiftM = 0x30103;
constexpr int kbCtrlShiftN = 0x2000E;
constexpr int kbCtrlShiftO = 0x2000F;
constexpr int kbCtrlShiftP = 0x20010;
constexpr int kbCtrlShiftQ = 0x20011;
constexpr int kbCtrlShiftR = 0x20012;
constexpr int kbCtrlShiftS = 0x20013;
constexpr int kbCtrlShiftT = 0x20014;
constexpr int kbCtrlShiftU = 0x20015;
constexpr int kbCtrlShiftV = 0x20016;
constexpr int kbCtrlShiftW = 0x20017;
constexpr int kbCtrlShiftX = 0x20018;
constexpr int kbCtrlShiftY = 0x20019;
constexpr int kbCtrlShiftZ = 0x2001A;
constexpr int kbCtrlBackslash = 0x1C;  // also Ctrl-#
constexpr int kbCtrlShiftBackslash = 0x2001C;
constexpr int kbCtrlLeftBracket = 0x1B;
constexpr int kbCtrlRightBracket = 0x1D;
constexpr int kbCtrlMinus = 0x1F;  // also Ctrl-_

// Alt letters: 0x10000 | the letter's PC scan code.
constexpr int kbAltA = 0x1001E;
constexpr int kbAltB = 0x10030;
constexpr int kbAltC = 0x1002E;
constexpr int kbAltD = 0x10020;
constexpr int kbAltE = 0x10012;
constexpr int kbAltF = 0x10021;
constexpr int kbAltG = 0x10022;
constexpr int kbAltH = 0x10023;
constexpr int kbAltI = 0x10017;
constexpr int kbAltJ = 0x10024;
constexpr int kbAltK = 0x10025;
constexpr int kbAltL = 0x10026;
constexpr int kbAltM = 0x10032;
constexpr int kbAltN = 0x10031;
constexpr int kbAltO = 0x10018;
constexpr int kbAltP = 0x10019;
constexpr int kbAltQ = 0x10010;
constexpr int kbAltR = 0x10013;
constexpr int kbAltS = 0x1001F;
constexpr int kbAltT = 0x10014;
constexpr int kbAltU = 0x10016;
constexpr int kbAltV = 0x1002F;
constexpr int kbAltW = 0x10011;
constexpr int kbAltX = 0x1002D;
constexpr int kbAltY = 0x10015;
constexpr int kbAltZ = 0x1002C;

// Alt with the digit row and punctuation.
constexpr int kbAlt1 = 0x10078;
constexpr int kbAlt2 = 0x10079;
constexpr int kbAlt3 = 0x1007A;
constexpr int kbAlt4 = 0x1007B;
constexpr int kbAlt5 = 0x1007C;
constexpr int kbAlt6 = 0x1007D;
constexpr int kbAlt7 = 0x1007E;
constexpr int kbAlt8 = 0x1007F;
constexpr int kbAlt9 = 0x10080;
constexpr int kbAlt0 = 0x10081;
constexpr int kbAltMinus = 0x10082;
constexpr int kbAltEqual = 0x10083;
constexpr int kbAltLeftBracket = 0x1001A;
constexpr int kbAltRightBracket = 0x1001B;
constexpr int kbAltSemicolon = 0x10027;
constexpr int kbAltApostrophe = 0x10028;
constexpr int kbAltBackslash = 0x1002B;
constexpr int kbAltComma = 0x10033;
constexpr int kbAltPeriod = 0x10034;
constexpr int kbAltBackquote = 0x10029;

// Alt-Shift with the shifted characters of a US keyboard, named by the
// unshifted key: Alt-Shift-1 is Alt-!.  Alt-~ is kbAltBackquote.
constexpr int kbAltShift1 = 0x30078;
constexpr int kbAltShift2 = 0x30079;
constexpr int kbAltShift3 = 0x3007A;
constexpr int kbAltShift4 = 0x3007B;
constexpr int kbAltShift5 = 0x3007C;
constexpr int kbAltShift6 = 0x3007D;
constexpr int kbAltShift7 = 0x3007E;
constexpr int kbAltShift9 = 0x30080;
constexpr int kbAltShift0 = 0x30081;
constexpr int kbAltShiftMinus = 0x30082;
constexpr int kbAltShiftEqual = 0x30083;
constexpr int kbAltShiftLeftBracket = 0x3001A;
constexpr int kbAltShiftRightBracket = 0x3001B;
constexpr int kbAltShiftSemicolon = 0x30027;
constexpr int kbAltShiftApostrophe = 0x30028;
}  // namespace qv
