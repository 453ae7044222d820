// The clock in the top right corner of the screen, shown while `Clock` is
// on.  It is repainted from getkey's idle hook, so it ticks while the
// program waits for input and never from a thread of its own.
#pragma once

#include "core/westring.h"

namespace qv {
// The clock's text for a time of day: "%2d%c%02d" plus "a"/"p" in 12-hour
// mode (hours 0 and 12 show as 12); the colon blinks - a blank in odd
// seconds.
Westring clock_text(int hour, int minute, int second, bool hours24);

// Cells the clock takes in row 0: 6 in 12-hour mode, 5 in 24-hour mode.
int clock_width(bool hours24);
}  // namespace qv

// Creates the clock's window when `Clock` is on and there is none yet, and
// paints the time; from then on getkey's wait keeps it current.
void init_clock();
// Removes the clock's window (the cells under it come back).
void hide_clock();
// Repaints the time when the clock is on and shown.
void update_clock();
namespace qv {
// Whether the clock's window is up.
bool clock_shown();
}  // namespace qv
