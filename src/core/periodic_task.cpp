/*
 * A helper thread waits on the stop event, with the interval as its timeout, and runs the task on
 * each timeout.
 */
#include "core/periodic_task.h"

#include <cerrno>
#include <utility>

void PeriodicTask::Start(std::function<void()> task, int interval_ms) {
    if (thread_.Valid())
        return;
    task_ = std::move(task);
    interval_ms_ = interval_ms;
    stop_.Reset();
    thread_ = StartThread([this] {
        while (stop_.WaitFor(interval_ms_) == ETIMEDOUT)
            task_();
        // Stop's trigger ends the loop, and this last run finishes before Stop's Wait returns.
        task_();
    });
}

void PeriodicTask::Stop() {
    if (!thread_.Valid())
        return;
    stop_.Trigger();
    thread_.Wait();
}
