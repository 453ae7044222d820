// The mouse in the editor: the wheel, the key bar, the left button placing
// the cursor and selecting by dragging or by a double click, and the right
// button held paging.
#include <algorithm>

#include "console/events.h"
#include "console/keys.h"
#include "editor/edit_columns.h"
#include "editor/editor.h"
#include "tui/config.h"
#include "tui/keybar.h"

namespace {

// Lines the wheel moves the text by, a step.
constexpr int WheelLines = 3;
// The pause before the second page when the right button is held.
constexpr int RightPressPauseMs = 200;

bool IsPress(const _MEVENT& mouse) {
    return mouse.type == _MEVENT::LeftPress || mouse.type == _MEVENT::RightPress;
}

bool IsRelease(const _MEVENT& mouse) {
    return mouse.type == _MEVENT::LeftRelease || mouse.type == _MEVENT::RightRelease;
}

}  // namespace

bool QVEditor::Mouse(const _MEVENT& mouse) {
    if (mouse.type == _MEVENT::WheelMove) {
        topLine = std::clamp(topLine - WheelLines * mouse.wheel, 0, std::max(0, buf.Count() - Height()));
        MoveToPos(cursorPos, std::clamp(topLine + cursorRow, topLine, buf.Count() - 1));
        redrawAll = true;
        return false;
    }
    if (mouse.y == Height() + 1 && (IsPress(mouse) || IsRelease(mouse))) {
        const int item = qv::key_bar_item(mouse.x, Width());
        if (IsPress(mouse)) {
            keyBarPress = item;
            return false;
        }
        const bool same = keyBarPress >= 0 && keyBarPress == item;
        keyBarPress = -1;
        return same && HandleKey(key_bar_value(mouse), mouse);
    }
    switch (mouse.type) {
    case _MEVENT::LeftPress:
    case _MEVENT::LeftDrag:
    case _MEVENT::LeftDoubleClick:
        if (mouse.y < 1)
            return false;
        MoveToPointer(mouse);
        if (mouse.type == _MEVENT::LeftPress)
            anchor = Cursor();
        selecting = true;
        if (mouse.type == _MEVENT::LeftDoubleClick)
            MarkWord();
        redrawAll = true;
        break;
    case _MEVENT::RightPress:
        PageWhileHeld(mouse);
        break;
    case _MEVENT::LeftRelease:
        if (selecting && anchor == Cursor()) {
            selecting = false;
            redrawAll = true;
        }
        break;
    default:
        break;
    }
    return false;
}

// A row below the text stands for its last row; a row past the last line
// for the end of that line.
void QVEditor::MoveToPointer(const _MEVENT& mouse) {
    const int line = topLine + std::min(mouse.y, Height()) - 1;
    if (line >= buf.Count()) {
        MoveToPos(buf.Length(buf.Count() - 1), buf.Count() - 1);
        return;
    }
    int col = mouse.x;
    MoveToPos(calc_pos(buf.Peek(line), col, leftCol), line);
}

// The upper third of the screen pages up, the lower third above the key bar
// down: once at the press, again after a pause and then every ScrollDelay
// until the next event (a release, a move, a key).  A key that ends it is
// the key loop's.  Paging that meets the start or the end stops.
void QVEditor::PageWhileHeld(const _MEVENT& press) {
    const int rows = console->Rows();
    int key = 0;
    if (press.y < rows / 3)
        key = kbPgUp;
    else if (press.y >= rows - rows / 3 && press.y < rows - 1)
        key = kbPgDn;
    if (key == 0)
        return;
    for (int pause = RightPressPauseMs + config.ScrollDelay;; pause = config.ScrollDelay) {
        const TextPos before = Cursor();
        const int top = topLine;
        HandleKey(key, press);
        if (Cursor() == before && topLine == top)
            return;
        Repaint();
        CConsole::TEvent next;
        if (console->GetEvent(next, pause)) {
            if (next.type == CConsole::TEvent::Key)
                console->AddEvent(next);
            return;
        }
    }
}
