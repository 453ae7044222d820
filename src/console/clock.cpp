#include "console/clock.h"

#include <algorithm>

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
    {
        // Checked and registered under mutex_, so an Advance either is seen
        // here or finds this waiter in its list.
        std::lock_guard guard(mutex_);
        if (now_ >= deadline)
            return;
        waiters_.push_back({&cv, lock.mutex()});
    }
    // Advance takes the waiter's mutex before notifying, which it cannot get
    // before this wait has released it: no wake-up is lost.
    cv.wait(lock);
    std::lock_guard guard(mutex_);
    auto it = std::find_if(waiters_.begin(), waiters_.end(), [&](const Waiter& w) { return w.cv == &cv; });
    if (it != waiters_.end())
        waiters_.erase(it);
}

void ManualClock::Advance(duration d) {
    std::vector<Waiter> to_wake;
    {
        std::lock_guard guard(mutex_);
        now_ += d;
        to_wake = waiters_;
    }
    for (const Waiter& w : to_wake) {
        std::lock_guard guard(*w.mutex);
        w.cv->notify_all();
    }
}
