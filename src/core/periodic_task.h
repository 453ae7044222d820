// A helper thread that repeats one task at a fixed interval until it is
// stopped, and runs it one last time then, so that what the task shows is
// up to date when its owner goes on alone.
#pragma once

#include <functional>

#include "core/eventsem.h"
#include "core/thread.h"

class PeriodicTask {
public:
    PeriodicTask() = default;
    PeriodicTask(const PeriodicTask&) = delete;
    PeriodicTask& operator=(const PeriodicTask&) = delete;
    ~PeriodicTask() { Stop(); }

    // Starts the thread unless it runs already; the first run comes one
    // interval from now.
    void Start(std::function<void()> task, int interval_ms);
    // Ends the thread after its last run and waits for it.  Harmless when
    // it does not run.
    void Stop();
    bool Running() const { return thread_.Valid(); }

private:
    std::function<void()> task_;
    int interval_ms_ = 0;
    EventSem stop_;
    ThreadHandle thread_;
};
