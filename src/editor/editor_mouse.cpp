// The mouse in the editor: the wheel, the key bar, and the left button
// placing the cursor and selecting by dragging or by a double click.
#include <algorithm>

#include "console/events.h"
#include "editor/edit_columns.h"
#include "editor/editor.h"
#include "tui/keybar.h"

namespace {

// Lines the wheel moves the text by, a step.
constexpr int WheelLines = 3;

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
