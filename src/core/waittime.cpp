/*
 * Builds absolute monotonic deadlines for timed waits; nanoseconds that reach one second carry
 * into the seconds field.
 */
#include "core/waittime.h"

namespace qv {

timespec DeadlineAfter(int ms) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += long(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
    return t;
}

}  // namespace qv
