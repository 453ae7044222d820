// The mouse in the viewer: the wheel, the key bar, and scrolling for as
// long as a button is held in the text area, in the direction of the
// pointer.
#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "tui/config.h"
#include "tui/keybar.h"
#include "viewer/file_viewer.h"

namespace {

// Rows scrolled by one step of the wheel.
constexpr int WheelRows = 3;
// The pause before the second step after a right-button press.
constexpr int RightPressPauseMs = 200;

bool is_button(const _MEVENT& event) {
    switch (event.type) {
    case _MEVENT::LeftPress:
    case _MEVENT::RightPress:
    case _MEVENT::LeftDrag:
    case _MEVENT::RightDrag:
    case _MEVENT::LeftDoubleClick:
        return true;
    default:
        return false;
    }
}

bool is_right(const _MEVENT& event) {
    return event.type == _MEVENT::RightPress || event.type == _MEVENT::RightDrag;
}

}  // namespace

void CFileViewer::Mouse(_MEVENT& event) {
    const int bar_row = height + 1;
    if (event.type == _MEVENT::WheelMove) {
        for (int i = 0; i < WheelRows; ++i) {
            if (event.wheel > 0 && !(topLine <= DataStart() && wrapOffset == 0))
                ScrollUp();
            else if (event.wheel < 0 && !EndOnScreen())
                ScrollDown();
        }
        return;
    }
    if (event.y == bar_row) {
        if (event.type == _MEVENT::LeftPress || event.type == _MEVENT::RightPress) {
            keyBarPress = qv::key_bar_item(event.x, width);
        } else if (event.type == _MEVENT::LeftRelease || event.type == _MEVENT::RightRelease) {
            const bool same = keyBarPress >= 0 && keyBarPress == qv::key_bar_item(event.x, width);
            keyBarPress = -1;
            if (same)
                exitKey = HandleKey(key_bar_value(event), event);
        }
        return;
    }
    if (event.y >= 1 && event.y <= height && is_button(event))
        AutoScroll(event);
}

// The key a held button repeats at the pointer: the upper third of the
// rows scrolls up, the lower third down, the middle third sideways by the
// columns' thirds; the right button takes the bigger step.
int CFileViewer::ScrollKeyAt(const _MEVENT& event) const {
    const int row = event.y - 1;
    const bool right = is_right(event);
    if (row < height / 3)
        return right ? kbPgUp : kbUp;
    if (row >= height - height / 3)
        return right ? kbPgDn : kbDown;
    if (event.x < width / 3)
        return right ? kbCtrlLeft : kbLeft;
    if (event.x >= width - width / 3)
        return right ? kbCtrlRight : kbRight;
    return 0;
}

void CFileViewer::AutoScroll(_MEVENT& event) {
    const int key = ScrollKeyAt(event);
    if (key == 0)
        return;
    const bool right_press = event.type == _MEVENT::RightPress;
    for (int step = 0;; ++step) {
        const std::int64_t top = topLine;
        const int piece = wrapOffset, column = leftColumn;
        HandleKey(key, event);
        // A step that moved nothing met a limit.
        if (top == topLine && piece == wrapOffset && column == leftColumn)
            return;
        int pause = config.ScrollDelay;
        if (right_press && step == 0)
            pause += RightPressPauseMs;
        view_heading();
        CConsole::TEvent next;
        if (console->GetEvent(next, pause)) {
            // A key that stopped the scrolling is the key loop's.
            if (next.type == CConsole::TEvent::Key)
                console->AddEvent(next);
            return;
        }
    }
}
