/*
 * Shows ScrollBack's lines in a full-screen window and lets keys move through them until Esc.
 * ShowScrollBack appends the current screen rows to ScrollBack, builds the viewer (whose
 * constructor paints the last page), and widens the console's selection zone to the whole screen
 * for the run. Afterwards it restores the zone and removes the appended rows again. first_ is the
 * ScrollBack index shown on row 0: ShowFrom repaints every row from it, while LineUp and LineDown
 * scroll the window by one row and paint only the uncovered row.
 */
#include "tui/scrollback_viewer.h"

#include <algorithm>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "console/scrollback.h"
#include "tui/clock.h"
#include "tui/config.h"

CScrollBackViewer::CScrollBackViewer()
    : Win(0, 0, console->Cols() - 1, console->Rows() - 1, config.Colours[qv::CommandLineColour]),
      width_(console->Cols()),
      height_(console->Rows()) {
    ShowFrom(LastPageStart());
}

std::size_t CScrollBackViewer::LastPageStart() const {
    const std::size_t rows = static_cast<std::size_t>(height_);
    return ScrollBack.Count() > rows ? ScrollBack.Count() - rows : 0;
}

// Text is cut to width_ before padding. Rows past the last line get an empty string, which padding
// turns into a blank row.
void CScrollBackViewer::PaintLine(int row, std::size_t line) {
    CellString cells;
    if (line < ScrollBack.Count())
        cells = ScrollBack.Line(line).left(width_);
    cells.SetDefaultAttr(Colour());
    putcs_at(0, row, cells.pad(width_));
}

void CScrollBackViewer::ShowFrom(std::size_t first) {
    first_ = first;
    console->BeginPaint();
    for (int row = 0; row < height_; ++row)
        PaintLine(row, first_ + static_cast<std::size_t>(row));
    console->EndPaint();
}

void CScrollBackViewer::LineUp() {
    if (first_ == 0)
        return;
    --first_;
    // Scrolling the existing rows by one means only the uncovered top row needs painting.
    Scroll(0, 0, width_, height_, -1);
    PaintLine(0, first_);
}

void CScrollBackViewer::LineDown() {
    if (first_ >= LastPageStart())
        return;
    ++first_;
    Scroll(0, 0, width_, height_, 1);
    // The row uncovered at the bottom shows first_ + height_ - 1, the new last visible line.
    PaintLine(height_ - 1, first_ + static_cast<std::size_t>(height_) - 1);
}

void CScrollBackViewer::Run() {
    // A page moves height_ - 2 lines, so two lines stay in view. Example: 25 rows give 23. Screens
    // of three rows or fewer still move by 1.
    const std::size_t page = static_cast<std::size_t>(std::max(height_ - 2, 1));
    for (;;) {
        Event event;
        event.GetEvent();
        if (event.type != Event::KeyPress)
            continue;
        switch (event.key) {
        case kbEsc:
            return;
        case kbHome:
            ShowFrom(0);
            break;
        case kbEnd:
            if (first_ != LastPageStart())
                ShowFrom(LastPageStart());
            break;
        case kbUp:
            LineUp();
            break;
        case kbDown:
            LineDown();
            break;
        case kbPgUp:
            // Stops at 0 instead of letting the unsigned subtraction wrap. Example: first_ 10 with
            // a page of 23 goes to 0.
            ShowFrom(first_ > page ? first_ - page : 0);
            break;
        case kbPgDn:
            // Clamped to the last page so PgDn never shows rows past the end. Nothing is repainted
            // when the last page is already shown.
            if (first_ < LastPageStart())
                ShowFrom(std::min(first_ + page, LastPageStart()));
            break;
        default:
            break;
        }
    }
}

void ShowScrollBack(const std::function<void()>& suspend_panels) {
    // Returns before touching panels or the clock when scroll-back is off in the config or
    // ScrollBack is disabled.
    if (!config.ConsoleScrollback || !ScrollBack.Enabled())
        return;
    if (suspend_panels)
        suspend_panels();
    // The clock's state is read before hiding it, so it is brought back only if it was showing.
    const bool clock_was_shown = qv::clock_shown();
    hide_clock();

    // The screen above the command line becomes the end of the list.
    const int screen_lines = console->Rows() - 2;
    // The same count is removed afterwards with RemoveNewest, so ScrollBack ends with the lines it
    // had before.
    for (int row = 0; row < screen_lines; ++row)
        AddScrollBackLine(row);

    CConsole::Rect old_zone;
    console->GetSelectionZone(old_zone);
    {
        // The viewer's scope ends before the rows it showed are removed from ScrollBack.
        CScrollBackViewer viewer;
        console->SetSelectionZone(0, 0, console->Cols(), console->Rows());
        viewer.Run();
        console->SetSelectionZone(old_zone);
    }
    ScrollBack.RemoveNewest(static_cast<std::size_t>(screen_lines));
    if (clock_was_shown)
        init_clock();
}
