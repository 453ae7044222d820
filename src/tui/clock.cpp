/*
 * Shows the time in a window at the right end of row 0. init_clock creates the window, paints it
 * and registers update_clock as the idle hook. update_clock repaints it, or rebuilds it when
 * TimeMode changed its width. hide_clock removes the hook before destroying the window. All the
 * functions share clock_win, and update_clock does nothing until init_clock has made it.
 */
#include "tui/clock.h"

#include <ctime>
#include <cwchar>
#include <memory>

#include "console/console.h"
#include "console/events.h"
#include "tui/config.h"
#include "tui/win.h"

namespace {

// The clock's window, or none; it saves the cells it covers.
std::unique_ptr<Win> clock_win;

bool hours24() { return config.TimeMode == 24; }

void paint_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm, so no shared static result is involved.
    localtime_r(&now, &local);
    clock_win->puts_at(0, 0, qv::clock_text(local.tm_hour, local.tm_min, local.tm_sec, hours24()),
                       config.Colours[qv::ClockColour]);
}

}  // namespace

namespace qv {

Westring clock_text(int hour, int minute, int second, bool hours24) {
    // Even seconds show ':', odd ones a blank, which makes the separator blink at one tick per
    // second.
    const wchar_t separator = second % 2 == 0 ? L':' : L' ';
    wchar_t text[16];
    if (hours24) {
        std::swprintf(text, 16, L"%2d%lc%02d", hour, static_cast<wint_t>(separator), minute);
    } else {
        // Hour 0 gives 12a, 12 gives 12p and 13 gives 1p. For example 13:05:07 gives " 1 05p", six
        // cells.
        const int h = hour % 12 == 0 ? 12 : hour % 12;
        std::swprintf(text, 16, L"%2d%lc%02d%lc", h, static_cast<wint_t>(separator), minute,
                      static_cast<wint_t>(hour < 12 ? L'a' : L'p'));
    }
    return Westring(text);
}

int clock_width(bool hours24) { return hours24 ? 5 : 6; }

}  // namespace qv

void init_clock() {
    // The guard keeps a second call from leaking a window and skips the clock when there is no
    // console.
    if (!config.Clock || clock_win || !console)
        return;
    const int cols = console->Cols();
    // On 80 columns in 12-hour mode the window spans columns 74..79.
    clock_win = std::make_unique<Win>(cols - qv::clock_width(hours24()), 0, cols - 1, 0,
                                      config.Colours[qv::ClockColour]);
    paint_time();
    qv::SetIdleHook(update_clock);
}

void hide_clock() {
    if (!clock_win)
        return;
    // The hook is cleared first so that update_clock is not left registered for a window that is
    // gone.
    qv::SetIdleHook({});
    clock_win.reset();
}

void update_clock() {
    if (!config.Clock || !clock_win)
        return;
    // The mode may have changed under a shown clock: rebuild it in its
    // new width.
    if (clock_win->X2() - clock_win->X1() + 1 != qv::clock_width(hours24())) {
        hide_clock();
        init_clock();
        return;
    }
    paint_time();
}

namespace qv {

bool clock_shown() { return clock_win != nullptr; }

}  // namespace qv
