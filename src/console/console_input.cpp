// The input entry points of CConsole: the display's thread calls them with
// the display lock held, and they turn toolkit events into queued events,
// text selection and keys for an attached terminal.
#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/keymap.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "console/lock_order.h"

using qv::CellLock;
using qv::ControlMask;
using qv::FirstDigitRowKeycode;
using qv::IsModifierKey;
using qv::LastDigitRowKeycode;
using qv::ModifierBitOfKey;
using qv::ModifierMask;
using qv::TranslateKey;

// The state after a modifier key, from the keys held.  The toolkit reports
// the state from before the key; each physical key (by hardware key code)
// is tracked, so releasing one of two held Shift keys keeps Shift, and Alt
// pressed as Meta (Shift held) is released as Alt.
unsigned CConsole::TrackModifiers(unsigned keyval, unsigned state, unsigned keycode, bool release) {
    // Keys released while the window had no focus: the state says which
    // modifiers are really down.
    for (auto it = held_modifiers_.begin(); it != held_modifiers_.end();)
        it = (state & it->second) ? std::next(it) : held_modifiers_.erase(it);

    unsigned bit = ModifierBitOfKey(keyval);
    if (!bit)
        return state;
    if (release)
        held_modifiers_.erase(keycode);
    else
        held_modifiers_[keycode] = bit;
    bool still_held = std::any_of(held_modifiers_.begin(), held_modifiers_.end(),
                                  [bit](const auto& held) { return held.second == bit; });
    return still_held ? (state | bit) : (state & ~bit);
}

bool CConsole::OnKey(unsigned keyval, unsigned state, unsigned keycode, bool release) {
    state = TrackModifiers(keyval, state, keycode, release);
    if (keyval == xk::Break) {
        if (!release)
            BreakHandler();
        return true;
    }
    if (release && !IsModifierKey(keyval))
        return true;

    int code = TranslateKey(keyval, state);
    bool ctrl_digit_row =
        (state & ControlMask) && keycode >= FirstDigitRowKeycode && keycode <= LastDigitRowKeycode;
    if (ctrl_digit_row)
        code = static_cast<int>(keyval);  // getkey makes it Ctrl+digit by the key code
    if (code == 0)
        return release;  // presses without a code go to the input method

    TEvent ev;
    ev.type = TEvent::Key;
    ev.key = code;
    ev.state = state;
    ev.keycode = keycode;
    QueueOrSend(ev);
    return true;
}

void CConsole::OnText(const wchar_t* text) {
    if (!text)
        return;
    for (; *text; ++text) {
        TEvent ev;
        ev.type = TEvent::Key;
        ev.key = static_cast<int>(*text);
        QueueOrSend(ev);
    }
}

void CConsole::QueueOrSend(const TEvent& ev) {
    if (terminal_)
        terminal_->Key(ev.key);
    else
        AddEvent(ev);
    RestartBlinkLocked();
}

bool CConsole::MouseCell(double px, double py, int& x, int& y) const {
    CellLock cells(cell_mutex_);
    int cx = static_cast<int>(std::floor(px / cell_.width));
    int cy = static_cast<int>(std::floor(py / cell_.height));
    x = std::clamp(cx, 0, cols_ - 1);
    y = std::clamp(cy, 0, rows_ - 1);
    return cx == x && cy == y;
}

void CConsole::OnButton(TEvent::EType type, int button, unsigned state, double px, double py) {
    int x, y;
    MouseCell(px, py, x, y);
    if (type == TEvent::ButtonPress && zone_.Includes(x, y)) {
        HideSelectionLocked();
        selection_ = Rect{x, y, x, y};
        follow_left_ = false;
        follow_top_ = false;
        selecting_ = true;
        return;
    }
    if (type == TEvent::ButtonRelease) {
        selecting_ = false;
        if (selection_shown_) {
            CopySelection();
            HideSelectionLocked();
        }
    }
    if (terminal_)
        return;
    TEvent ev;
    ev.type = type;
    ev.key = button == 1 ? 1 : button == 3 ? 2 : 3;
    ev.state = state & ModifierMask;
    ev.x = x;
    ev.y = y;
    AddEvent(ev);
}

void CConsole::OnMotion(int held, unsigned state, double px, double py) {
    int x, y;
    MouseCell(px, py, x, y);
    if (selecting_ && held) {
        // The selection follows the pointer, held inside the zone.
        x = std::clamp(x, zone_.x1, zone_.x2);
        y = std::clamp(y, zone_.y1, zone_.y2);
        Rect before = selection_shown_ ? selection_ : Rect{x, y, x, y};
        if (x < selection_.x1) {
            selection_.x1 = x;
            follow_left_ = true;
        } else if (x > selection_.x2) {
            selection_.x2 = x;
            follow_left_ = false;
        } else if (follow_left_) {
            selection_.x1 = x;
        } else {
            selection_.x2 = x;
        }
        if (y < selection_.y1) {
            selection_.y1 = y;
            follow_top_ = true;
        } else if (y > selection_.y2) {
            selection_.y2 = y;
            follow_top_ = false;
        } else if (follow_top_) {
            selection_.y1 = y;
        } else {
            selection_.y2 = y;
        }
        selection_shown_ = true;
        PaintSelectionAreaLocked(Rect{std::min(before.x1, selection_.x1), std::min(before.y1, selection_.y1),
                                      std::max(before.x2, selection_.x2),
                                      std::max(before.y2, selection_.y2)});
        return;
    }
    if (zone_.Includes(x, y) || terminal_)
        return;
    TEvent ev;
    ev.type = TEvent::Motion;
    ev.key = held;
    ev.state = state & ModifierMask;
    ev.x = x;
    ev.y = y;
    AddEvent(ev);
}

void CConsole::OnScroll(int direction, unsigned state, double px, double py) {
    TEvent ev;
    ev.type = TEvent::Wheel;
    ev.key = direction > 0 ? 1 : -1;
    ev.state = state & ModifierMask;
    MouseCell(px, py, ev.x, ev.y);
    AddEvent(ev);
}

void CConsole::OnClose() {
    TEvent ev;
    ev.type = TEvent::Key;
    ev.key = kbF10;
    AddEvent(ev);
}
