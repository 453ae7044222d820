/*
 * Each thread keeps its own flags for the cell and queue mutexes. A ConsoleMutexLock checks them
 * before locking and aborts on a second take, or on taking the cell mutex under the queue mutex;
 * it sets the flag only once the mutex is held.
 */
#include "console/lock_order.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {

thread_local bool holds_cells = false;
thread_local bool holds_queue = false;

bool& Flag(ConsoleMutex which) { return which == ConsoleMutex::Cells ? holds_cells : holds_queue; }

[[noreturn]] void LockOrderViolation(const char* what) {
    std::fprintf(stderr, "console lock order violated: %s\n", what);
    std::abort();
}

}  // namespace

bool ThisThreadHoldsConsoleMutex() { return holds_cells || holds_queue; }

ConsoleMutexLock::ConsoleMutexLock(std::mutex& m, ConsoleMutex which) : which_(which) {
    if (Flag(which))
        LockOrderViolation(which == ConsoleMutex::Cells ? "cell mutex taken twice"
                                                        : "queue mutex taken twice");
    if (which == ConsoleMutex::Cells && holds_queue)
        LockOrderViolation("cell mutex taken while holding the queue mutex");
    lock_ = std::unique_lock<std::mutex>(m);
    Flag(which) = true;
}

// The flag clears in the body, before the member lock_ is destroyed and releases the mutex.
ConsoleMutexLock::~ConsoleMutexLock() { Flag(which_) = false; }

}  // namespace qv
