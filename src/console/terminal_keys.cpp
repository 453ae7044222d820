#include "console/terminal_keys.h"

#include "console/keys.h"
#include "core/utf8.h"

namespace {

struct KeySequence {
    int code;
    const char* bytes;
};

// Keys with the same bytes in either cursor mode.
constexpr KeySequence fixed_keys[] = {
    {kbF1, "\x1bOP"},
    {kbF2, "\x1bOQ"},
    {kbF3, "\x1bOR"},
    {kbF4, "\x1bOS"},
    {kbF5, "\x1b[15~"},
    {kbF6, "\x1b[17~"},
    {kbF7, "\x1b[18~"},
    {kbF8, "\x1b[19~"},
    {kbF9, "\x1b[20~"},
    {kbF10, "\x1b[21~"},
    {kbF11, "\x1b[23~"},
    {kbF12, "\x1b[24~"},
    {kbPgUp, "\x1b[5~"},
    {kbPgDn, "\x1b[6~"},
    {kbIns, "\x1b[2~"},
    {kbDel, "\x1b[3~"},
    {kbCtrlPgUp, "\x1b[5;5~"},
    {kbCtrlPgDn, "\x1b[6;5~"},
    {kbBackspace, "\x08"},
    {kbShiftTab, "\x1b[Z"},
    // The console keeps these apart from their Ctrl-letter twins; a
    // terminal cannot.
    {kbCtrlI, "\t"},
    {kbCtrlShiftI, "\t"},
    {kbCtrlM, "\r"},
    {kbCtrlShiftM, "\r"},
    // The grey keypad keys type their characters.
    {kbGreyPlus, "+"},
    {kbGreyMinus, "-"},
    {kbGreyStar, "*"},
};

// Cursor keys: the final byte after ESC [ or ESC O.
constexpr KeySequence cursor_keys[] = {
    {kbUp, "A"}, {kbDown, "B"}, {kbRight, "C"}, {kbLeft, "D"}, {kbHome, "H"}, {kbEnd, "F"},
};

bool IsCtrlShiftLetter(int code) { return code >= kbCtrlShiftA && code <= kbCtrlShiftZ; }

}  // namespace

std::string TerminalKeyBytes(int code, bool application_cursor) {
    if (code >= 0 && code < kbExtended) {
        unsigned char utf8[4];
        std::size_t n = qv::Utf8EncodeOne(static_cast<wchar_t>(code), utf8);
        return std::string(reinterpret_cast<const char*>(utf8), n);
    }
    if (IsCtrlShiftLetter(code))
        return std::string(1, static_cast<char>(code - kbShiftFlag));
    for (const KeySequence& key : cursor_keys)
        if (key.code == code)
            return std::string(application_cursor ? "\x1bO" : "\x1b[") + key.bytes;
    for (const KeySequence& key : fixed_keys)
        if (key.code == code)
            return key.bytes;
    return {};
}
