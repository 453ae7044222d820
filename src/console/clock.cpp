#include "console/clock.h"

#include <algorithm>

namespace qv {

Clock::time_point SystemClock::Now() { return std::chrono::steady_clock::now(); }

void SystemClock::WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            time_point deadline) {
    if (deadline == Never())
        cv.wait(lock);
    else
        cv.wait_until(lock, deadline);
}

Clock::time_point ManualClock::Now() {
    std::lock_guard guard(mutex_);
    return now_;
}

void ManualClock::WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            time_point deadline) {
    const char id = 0;
    {
        // Checked and registered under mutex_, so an Advance either is seen
        // here or finds this waiter in its list.
        std::lock_guard guard(mutex_);
        if (now_ >= deadline)
            return;
        waiters_.push_back({&cv, lock.mutex(), &id});
    }
    waiter_added_.notify_all();
    // Advance takes the waiter's mutex before notifying, which it cannot get
    // before this wait has released it: no wake-up is lost.
    cv.wait(lock);
    // Woken by Advance, the entry is gone already; woken otherwise, it goes.
    std::lock_guard guard(mutex_);
    std::erase_if(waiters_, [&](const Waiter& w) { return w.id == &id; });
}

void ManualClock::Advance(duration d) {
    std::vector<Waiter> to_wake;
    {
        std::lock_guard guard(mutex_);
        now_ += d;
        to_wake.swap(waiters_);
    }
    for (const Waiter& w : to_wake) {
        std::lock_guard guard(*w.mutex);
        w.cv->notify_all();
    }
}

bool ManualClock::WaitForWaiters(std::size_t count) {
    std::unique_lock lock(mutex_);
    return waiter_added_.wait_for(lock, std::chrono::seconds(20), [&] { return waiters_.size() >= count; });
}

}  // namespace qv
