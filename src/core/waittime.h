// Millisecond time-outs of the synchronisation primitives, measured on the
// monotonic clock so that setting the wall clock neither cuts a wait short
// nor stretches it.
#pragma once

#include <ctime>

namespace qv {
// A wait of this many milliseconds has no limit.
constexpr int WaitForever = -1;

// The monotonic time ms milliseconds from now.
timespec DeadlineAfter(int ms);
}  // namespace qv
