// The event queue: the display's thread appends, the program thread takes.
#include "console/clock.h"
#include "console/console.h"
#include "console/events.h"
#include "console/lock_order.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds DumpPoll{100};

}  // namespace

void CConsole::AddEvent(const TEvent& ev) {
    qv::QueueLock lock(queue_mutex_);
    queue_.push_back(ev);
    queue_cv_.notify_all();
}

int CConsole::GetEventQueueLen() {
    qv::QueueLock lock(queue_mutex_);
    return static_cast<int>(queue_.size());
}

bool CConsole::GetEvent(TEvent& ev, int timeout_ms) {
    const auto deadline =
        timeout_ms < 0 ? Clock::Never() : clock_.Now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        bool empty;
        {
            qv::QueueLock lock(queue_mutex_);
            empty = queue_.empty();
        }
        // The dump reads the cells, which come before the queue in the lock
        // order, so it is written before the queue mutex is taken to wait.
        if (empty && timeout_ms != 0) {
            MaybeWriteScreenDump();
            display_.WaitingForInput();
        }

        qv::QueueLock guard(queue_mutex_);
        if (queue_.empty()) {
            if (timeout_ms == 0)
                return false;
            // Worker threads (a search, a progress window) paint while the
            // program thread waits; with a dump to keep, the wait wakes now
            // and then so that what they painted reaches the dump too.
            const auto wake = dump_path_.empty() ? deadline : std::min(deadline, clock_.Now() + DumpPoll);
            reader_blocked_ = true;
            reader_deadline_ = deadline;
            idle_cv_.notify_all();
            while (queue_.empty() && clock_.Now() < wake)
                clock_.WaitUntil(queue_cv_, guard.lock(), wake);
            reader_blocked_ = false;
            if (queue_.empty()) {
                if (clock_.Now() >= deadline)
                    return false;
                continue;
            }
        }
        ev = queue_.front();
        queue_.pop_front();
        lastShiftState = ev.state;
        return true;
    }
}

bool CConsole::TakeKey(int key) {
    qv::QueueLock lock(queue_mutex_);
    const auto found = std::find_if(queue_.begin(), queue_.end(), [key](const TEvent& ev) {
        return ev.type == TEvent::Key && ev.key == key;
    });
    if (found == queue_.end())
        return false;
    queue_.erase(found);
    return true;
}

std::chrono::steady_clock::time_point CConsole::ReaderDeadline() {
    qv::QueueLock guard(queue_mutex_);
    return reader_deadline_;
}

bool CConsole::WaitUntilReaderBlocked(int timeout_ms) {
    qv::QueueLock guard(queue_mutex_);
    // A reader whose time-out has passed is about to wake: not idle yet.
    return idle_cv_.wait_for(guard.lock(), std::chrono::milliseconds(timeout_ms), [this] {
        return reader_blocked_ && queue_.empty() && clock_.Now() < reader_deadline_;
    });
}
