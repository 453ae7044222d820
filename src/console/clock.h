// The time source of the console's waits.  The real program uses the steady
// clock; tests use ManualClock, whose time moves only when the test says so,
// so that time-outs, idle wake-ups and double clicks never depend on how fast
// the machine is.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual time_point Now() = 0;
    // Waits on cv (lock held on entry and on return) until it is notified or
    // Now() reaches deadline.  May return early; callers check their
    // condition and the time in a loop.
    virtual void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                           time_point deadline) = 0;

    static constexpr time_point Never() { return time_point::max(); }
};

namespace qv {
class SystemClock : public Clock {
public:
    time_point Now() override;
    void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   time_point deadline) override;
};

// Time stands still until Advance; then every waiter wakes and looks at the
// new time.  A waiter's condition variable and mutex must outlive its wait.
class ManualClock : public Clock {
public:
    time_point Now() override;
    void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   time_point deadline) override;
    void Advance(duration d);

    // Blocks until at least count threads wait on this clock, each having
    // seen the current time and found its deadline still to come; a thread
    // that Advance woke counts again only once it waits anew.  So a test
    // knows a worker has done all that was due before it moves time on.
    // False when that does not happen within 20 s of real time (a hung
    // test).
    bool WaitForWaiters(std::size_t count = 1);

private:
    struct Waiter {
        std::condition_variable* cv;
        std::mutex* mutex;
        const void* id;  // tells apart two waits on one condition variable
    };
    std::mutex mutex_;  // guards now_ and waiters_; taken after a waiter's mutex
    std::condition_variable waiter_added_;
    time_point now_{};
    std::vector<Waiter> waiters_;  // the waits Advance has not woken yet
};
}  // namespace qv
