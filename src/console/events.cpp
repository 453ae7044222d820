#include "console/events.h"

#include <mutex>
#include <utility>

#include "console/keymap.h"
#include "console/keys.h"
#include "console/keysyms.h"

using qv::AltKeyRow;
using qv::ControlMask;
using qv::FirstDigitRowKeycode;
using qv::LastDigitRowKeycode;
using qv::ModifierMask;
using qv::ShiftMask;

unsigned lastShiftState = 0;
unsigned alt_on = 0;

namespace {

// getkey wakes at least this often while it waits for ever.
constexpr int IdleIntervalMs = 1000;

std::mutex idle_hook_mutex;
std::function<void()> idle_hook;

// Runs the idle hook; false when there is none.
bool RunIdleHook() {
    std::function<void()> hook;
    {
        std::lock_guard guard(idle_hook_mutex);
        hook = idle_hook;
    }
    if (hook)
        hook();
    return static_cast<bool>(hook);
}

}  // namespace

namespace qv {

void SetIdleHook(std::function<void()> hook) {
    std::lock_guard guard(idle_hook_mutex);
    idle_hook = std::move(hook);
}

}  // namespace qv

bool ConvertMouseEvent(const CConsole::TEvent& ev, _MEVENT* mouse) {
    using T = CConsole::TEvent;
    int type;
    bool left = ev.key == 1, right = ev.key == 2;
    switch (ev.type) {
    case T::ButtonPress:
        if (!left && !right)
            return false;
        type = left ? _MEVENT::LeftPress : _MEVENT::RightPress;
        break;
    case T::ButtonRelease:
        if (!left && !right)
            return false;
        type = left ? _MEVENT::LeftRelease : _MEVENT::RightRelease;
        break;
    case T::Motion:
        if (!left && !right)
            return false;
        type = left ? _MEVENT::LeftDrag : _MEVENT::RightDrag;
        break;
    case T::DoubleClick:
        if (!left && !right)
            return false;
        // A right double click counts as one more right press.
        type = left ? _MEVENT::LeftDoubleClick : _MEVENT::RightPress;
        break;
    case T::Wheel:
        type = _MEVENT::WheelMove;
        break;
    default:
        return false;
    }
    if (mouse) {
        mouse->type = type;
        mouse->x = ev.x;
        mouse->y = ev.y;
        mouse->shift = static_cast<std::uint16_t>(ev.state);
        mouse->wheel = static_cast<std::int16_t>(ev.type == T::Wheel ? ev.key : 0);
    }
    return true;
}

int getkey(int* scan, _MEVENT* mouse, int timeout_ms) {
    if (scan)
        *scan = 0;
    // Another reader took an event with a new modifier state: report the
    // change first.  Only Shift, Ctrl and Alt count; Num Lock does not.
    if ((lastShiftState ^ alt_on) & ModifierMask) {
        alt_on = lastShiftState;
        if (mouse)
            mouse->shift = static_cast<std::uint16_t>(alt_on);
        return kbShiftChange;
    }

    CConsole::TEvent ev;
    if (timeout_ms < 0) {
        // Without a hook there is nothing to wake up for but input.
        while (!console->GetEvent(ev, RunIdleHook() ? IdleIntervalMs : -1)) {
        }
    } else {
        RunIdleHook();
        if (!console->GetEvent(ev, timeout_ms))
            return 0;
    }

    if (ev.type != CConsole::TEvent::Key)
        return ConvertMouseEvent(ev, mouse) ? kbMouse : 0;

    if (mouse)
        mouse->shift = static_cast<std::uint16_t>(ev.state);
    int code = ev.key;
    if ((ev.state & ControlMask) && ev.keycode >= FirstDigitRowKeycode && ev.keycode <= LastDigitRowKeycode) {
        int digit =
            ev.keycode == LastDigitRowKeycode ? 0 : static_cast<int>(ev.keycode - FirstDigitRowKeycode + 1);
        code = kbCtrlDigit | digit;
        if (ev.state & ShiftMask)
            code |= kbShiftFlag;
    }
    alt_on = ev.state;
    return code;
}

bool check_esc() {
    CConsole::TEvent ev;
    if (!console->GetEvent(ev, 0))
        return false;
    return ev.type == CConsole::TEvent::Key && ev.key == kbEsc;
}

bool CheckEvent() { return console->GetEventQueueLen() > 0; }

int un_alt(int key) {
    for (const AltKeyRow& row : alt_keys)
        if (row.code == key)
            return row.ch;
    return key;
}

int un_alt(int key, _MEVENT&) { return un_alt(key); }

void Event::GetEvent() { GetEvent(-1); }

void Event::GetEvent(int timeout_ms) {
    for (;;) {
        _MEVENT mouse;
        int k = getkey(nullptr, &mouse, timeout_ms);
        if (k == 0) {
            if (timeout_ms >= 0) {
                type = Timeout;
                key = 0;
                return;
            }
            continue;
        }
        if (k == kbShiftChange)
            continue;
        if (k != kbMouse) {
            type = KeyPress;
            key = k;
            return;
        }
        switch (mouse.type) {
        case _MEVENT::LeftPress:
            type = LeftPress;
            break;
        case _MEVENT::RightPress:
            type = RightPress;
            break;
        case _MEVENT::LeftDrag:
            type = LeftDrag;
            break;
        case _MEVENT::LeftDoubleClick:
            type = LeftDoubleClick;
            break;
        case _MEVENT::LeftRelease:
            type = LeftRelease;
            break;
        case _MEVENT::RightRelease:
            type = RightRelease;
            break;
        case _MEVENT::WheelMove:
            type = Wheel;
            break;
        default:
            continue;  // right drags are not for dialogs
        }
        key = type == Wheel ? mouse.wheel : 0;
        x = mouse.x;
        y = mouse.y;
        return;
    }
}

int Event::UnAlt() const { return type == KeyPress ? un_alt(key) : -1; }
