// Reading input: getkey for the main loop, menus, viewer and editor;
// Event::GetEvent for windows and dialogs; check_esc and CheckEvent for
// long operations that let the user interrupt them.  All of this runs in
// the program thread and reads the queue of the global `console`.
#pragma once

#include <cstdint>
#include <functional>

#include "console/console.h"

// The mouse record getkey fills for a mouse event (key code kbMouse).
struct _MEVENT {
    enum Type : std::int32_t {
        LeftPress = 0,
        RightPress = 1,
        LeftDrag = 2,
        RightDrag = 3,
        LeftDoubleClick = 4,
        LeftRelease = 5,
        RightRelease = 6,
        WheelMove = 7
    };
    std::int32_t type = 0;
    std::int32_t x = 0, y = 0;  // cell
    std::uint16_t shift = 0;    // modifier state of the event (keys too)
    std::int16_t wheel = 0;     // +1 up, -1 down
};

// The record windows and dialogs read.
struct Event {
    enum Type : std::int32_t {
        KeyPress = 1,
        LeftPress = 2,
        LeftDoubleClick = 3,
        LeftRelease = 4,
        LeftDrag = 5,
        RightPress = 6,
        RightRelease = 7,
        Wheel = 8,
        Timeout = 12
    };
    std::int32_t type = 0;
    std::int32_t key = 0;  // KeyPress: key code; Wheel: +1 up, -1 down
    std::int32_t x = 0, y = 0;

    // Waits for ever for the next key or mouse event the dialogs use
    // (modifier changes and right drags are skipped).
    void GetEvent();
    // Waits at most timeout_ms per event read; type Timeout when nothing came.
    void GetEvent(int timeout_ms);
    // un_alt of the key of a key event, -1 otherwise.
    int UnAlt() const;
};

// The modifier state of the last event taken from the queue, and the one
// getkey last reported (the key bar shows the row for it).  Program thread.
extern unsigned lastShiftState;
extern unsigned alt_on;

// The next key code, kbMouse for a mouse event (details in *mouse), or 0
// when nothing came within timeout_ms (< 0: wait for ever) or the mouse
// event is one the program does not use.  *scan is always set to 0.  When
// the modifier state changed since the last report, returns kbShiftChange
// first (with the state in mouse->shift).  While waiting for ever it runs
// the idle hook at least once a second, and sleeps until input comes when
// there is no hook.
int getkey(int* scan = nullptr, _MEVENT* mouse = nullptr, int timeout_ms = -1);

// True when an event was waiting and it was Esc; the event is consumed
// whatever it was.  Never waits.
bool check_esc();

// True when an event is queued.
bool CheckEvent();

// The plain character of an Alt key code (alt_keys), else the code itself.
int un_alt(int key);
// The same for a key code that arrived with a mouse record (the record is
// not used; kept for callers that pass one).
int un_alt(int key, _MEVENT& mouse);

// Converts a pointer event into *mouse; false for the kinds the program
// does not use (middle and other buttons, motion without a button).
bool ConvertMouseEvent(const CConsole::TEvent& ev, _MEVENT* mouse);

namespace qv {
// Run by getkey before each wait and at least once a second while it waits
// for ever (the clock updates from here).  An empty function removes it.
// A hook set while getkey already waits without one runs from the next
// event on.
void SetIdleHook(std::function<void()> hook);
}  // namespace qv
