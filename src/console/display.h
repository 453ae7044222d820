// The console's window on the screen, reduced to what the console model
// needs from it.  The GTK adapter (console/gtk) implements it for the real
// program, HeadlessDisplay for tests.
//
// Threads: Lock/Unlock is the display lock (GDK's lock in the real
// program).  Every other member except Start, Stop and GetClock is called
// with it held.  Lock order: display lock, then the console's cell mutex,
// then its event-queue mutex; the display never calls back into the console
// while it holds either of the console's mutexes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/screencell.h"

class CConsole;
class Clock;

namespace qv {
struct CellMetrics {
    int width;  // pixels
    int height;
};

struct PixelSize {
    int width;
    int height;
};

// The text cursor as drawn over one cell of a row: a filled bar of the full
// cell width, bottom-aligned, `height` pixels tall.
struct CursorMark {
    int column;
    int height;
    bool white;  // white bar (dark backgrounds) or black
};

struct Rgb16 {
    std::uint16_t red, green, blue;
};

class Display {
public:
    virtual ~Display() = default;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // The clock the console waits with.
    virtual Clock& GetClock() = 0;

    // Called by the console at the end of its construction (without the
    // lock): from now on input goes to `console`.  The GTK adapter shows the
    // window and starts the GTK and flash threads here.
    virtual void Start(CConsole& console) = 0;
    // Called first thing when the console is destroyed (without the lock):
    // no input and no call into the console after it returns.
    virtual void Stop() = 0;

    // The cell size of the font (family, points).
    virtual CellMetrics MeasureFont(const std::string& family, int points) = 0;
    // The size of the screen the window shows on (0 where it cannot tell).
    virtual PixelSize ScreenSize() = 0;
    // Makes the drawing surface cols x rows cells of `cell` and forgets
    // what was painted (the back buffer starts over, black).  False when
    // the window system refused a surface that large; there is none then
    // until a Resize succeeds, and painting draws nothing.
    virtual bool Resize(int cols, int rows, CellMetrics cell, const std::string& family, int points) = 0;
    virtual void SetPalette(const Rgb16 (&palette)[16]) = 0;
    // Paints count cells of row y from column x.  The cells are final: the
    // characters already mapped by DisplayChar and the attributes already
    // swapped where the selection shows.  cursor, when not null, is drawn
    // over its cell after the text.
    virtual void DrawRow(int x, int y, const ScreenCell* cells, int count, const CursorMark* cursor) = 0;
    // Moves the painted pixels of the rectangle (cells x, y, w, h) by n rows
    // inside it: up when n > 0, down when n < 0 (0 < |n| < h).  The rows
    // left behind keep their old image until painted.
    virtual void ScrollPixels(int x, int y, int w, int h, int n) = 0;
    // The end of one paint batch of the console (test displays check their
    // image against the model here).
    virtual void BatchPainted() {}
    // Called by the program thread (without the lock) each time it is about
    // to wait for input with nothing queued, so the screen it painted is
    // complete: work that can wait until then (the GTK adapter loads the
    // window's icons) stays out of the way of the first paint.
    virtual void WaitingForInput() {}

    virtual void SetTitle(const std::string& utf8) = 0;
    // Image files; those that cannot be loaded are left out.
    virtual void SetIcons(const std::vector<std::string>& files) = 0;
    virtual void Beep() = 0;
    // Places UTF-8 text on the CLIPBOARD selection.
    virtual void SetClipboard(const std::string& utf8) = 0;
    // Asks for the CLIPBOARD text; `done` runs later in the display's own
    // thread (or at once), with the UTF-8 text or null when there is none.
    // The console stops waiting after a time-out, so `done` may run after
    // nobody waits for it any more.
    virtual void RequestClipboard(std::function<void(const char* utf8)> done) = 0;
};

// Holds the display lock for a scope.
class DisplayLock {
public:
    explicit DisplayLock(Display& display) : display_(display) { display_.Lock(); }
    ~DisplayLock() { display_.Unlock(); }
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    Display& display_;
};
}  // namespace qv
