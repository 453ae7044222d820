// Moving through the file: rows, pages, the two ends, sideways, and the
// switches between wrapped, unwrapped and hex display.  Every move sets
// the top (a line and, wrapped, the piece of it) and paints the page from
// there; the console repaints only the cells that changed.
#include "viewer/file_viewer.h"

#include <algorithm>

#include "tui/config.h"

// The end of the file is on screen: rows are left under it, or the last
// row shows the whole last line.  A byte that appeared at the end since
// (the file grows) means it is not.
bool CFileViewer::EndOnScreen() {
    // A file that shrank shows what is gone.
    if (CheckSize())
        return false;
    if (bottomLine < 0)
        return !HasByteAt(bottomNext);
    if (Wrapping() && bottomShown < bottomLength)
        return false;
    return !HasByteAt(bottomNext);
}

// Up `count` rows from the top: pieces of a wrapped line, else lines.
void CFileViewer::StepBack(int count) {
    const PieceLayout layout = Layout();
    for (int i = 0; i < count; ++i) {
        if (wrapOffset > 0) {
            wrapOffset -= width;
            continue;
        }
        if (topLine <= DataStart())
            break;
        topLine = prevline(topLine);
        wrapOffset = layout.wrap ? CalcLastLineOffset(LineLength(topLine), layout) : 0;
    }
}

// Down and PgDn: false when nothing lies below the screen.  A file that
// grew under rows that were empty fills them instead.
bool CFileViewer::MoreBelow() {
    if (EndOnScreen())
        return false;
    if (bottomLine >= 0)
        return true;
    showpage();
    return false;
}

void CFileViewer::ScrollDown() {
    foundPos = -1;
    if (!MoreBelow())
        return;
    if (hexMode) {
        topLine += 16;
    } else if (Wrapping() && wrapOffset + width < topLength) {
        wrapOffset += width;
    } else {
        topLine = topNext;
        wrapOffset = 0;
    }
    showpage();
}

void CFileViewer::ScrollUp() {
    foundPos = -1;
    if (hexMode) {
        if (topLine <= 0)
            return;
        topLine -= std::min<std::int64_t>(16, topLine);
    } else {
        if (wrapOffset == 0 && topLine <= DataStart())
            return;
        StepBack(1);
    }
    showpage();
}

// The last row of one page is the first of the next.
void CFileViewer::PageDown() {
    foundPos = -1;
    if (!MoreBelow())
        return;
    topLine = bottomLine;
    wrapOffset = 0;
    if (Wrapping() && bottomShown > width) {
        const int rest = bottomShown % width;
        wrapOffset = bottomShown - (rest == 0 ? width : rest);
    }
    showpage();
}

void CFileViewer::PageUp() {
    foundPos = -1;
    if (topLine <= DataStart() && wrapOffset == 0)
        return;
    if (hexMode)
        topLine = std::max<std::int64_t>(topLine - static_cast<std::int64_t>(height - 1) * 16, 0);
    else
        StepBack(height - 1);
    showpage();
}

void CFileViewer::Home() {
    foundPos = -1;
    topLine = DataStart();
    wrapOffset = 0;
    leftColumn = 0;
    showpage();
}

void CFileViewer::GoToEnd() {
    topLine = fileSize;
    wrapOffset = 0;
    if (hexMode)
        topLine = std::max<std::int64_t>(fileSize - static_cast<std::int64_t>(height) * 16, 0);
    else
        StepBack(height);
}

void CFileViewer::End() {
    foundPos = -1;
    if (EndOnScreen())
        return;
    GoToEnd();
    showpage();
}

void CFileViewer::Sideways(int columns, int bytes) {
    if (hexMode) {
        topLine = std::clamp<std::int64_t>(topLine + bytes, 0, std::max<std::int64_t>(fileSize - 1, 0));
    } else if (Wrapping()) {
        return;
    } else {
        leftColumn = std::max(leftColumn + columns, 0);
    }
    showpage();
}

// The top at a line start again after the lines changed their length.
void CFileViewer::AlignTop() {
    wrapOffset = 0;
    if (topLine > DataStart())
        topLine = nextline(prevline(topLine));
}

void CFileViewer::ToggleWrap() {
    if (hexMode)
        return;
    config.ViewerWrap = !config.ViewerWrap;
    leftColumn = 0;
    DrawKeyBar();
    AlignTop();
    showpage();
}

void CFileViewer::ToggleHex() {
    hexMode = !hexMode;
    if (!hexMode) {
        wrapOffset = 0;
        topLine = std::max<std::int64_t>(topLine, dataStart);
        if (topLine > dataStart) {
            const int before = GetChar(topLine - 1);
            if (before != '\r' && before != '\n')
                topLine = prevline(topLine);
        }
    }
    DrawKeyBar();
    if (!hexMode && !config.ViewerWrap) {
        ToggleWrap();
        return;
    }
    showpage();
}
