// The scroll-back viewer (Ctrl-B): the lines that scrolled off the screen
// while programs ran, followed by the screen itself, in a frameless window
// over the whole screen.  Text in it can be selected and copied with the
// mouse.
#pragma once

#include <cstddef>

#include "tui/win.h"

class CScrollBackViewer : public Win {
public:
    // Covers the screen in the Command Line colour, showing the last lines.
    CScrollBackViewer();

    // Reads keys until Esc: Home, End, Up, Down, PgUp and PgDn move
    // through ScrollBack.
    void Run();

    std::size_t FirstLine() const { return first_; }

private:
    // The first line the last page starts with (0 with fewer lines than
    // the screen has rows).
    std::size_t LastPageStart() const;
    void ShowFrom(std::size_t first);
    void PaintLine(int row, std::size_t line);
    void LineUp();
    void LineDown();

    int width_, height_;
    std::size_t first_ = 0;
};

// Ctrl-B: shows the viewer when `ConsoleScrollback` is on, else does
// nothing.
void ShowScrollBack();
