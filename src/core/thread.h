// Threads, sleeping and the duration clock.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace qv {
using ThreadFunction = void (*)(void* argument);
}  // namespace qv

// A joinable thread started by StartThread.  Every helper thread is joined
// by the command that started it; a handle that is destroyed while still
// valid joins its thread rather than leaking it.
class ThreadHandle {
public:
    ThreadHandle() = default;
    explicit ThreadHandle(pthread_t id) : id_(id), valid_(true) {}
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;
    ThreadHandle(ThreadHandle&& other) noexcept;
    ThreadHandle& operator=(ThreadHandle&& other) noexcept;
    ~ThreadHandle();

    // Joins the thread: 0 (and the handle becomes invalid) or an error
    // number.
    int Wait();
    bool Valid() const { return valid_; }
    // Forgets the thread; it is detached so that its resources are freed
    // when it ends.
    void Close();

private:
    pthread_t id_{};
    bool valid_ = false;
};

// Starts a joinable thread running function(argument).  The returned
// handle is invalid when the thread could not be created.  Threads get the
// system's default stack; the size argument is accepted for callers that
// name one.
ThreadHandle StartThread(qv::ThreadFunction function, void* argument, std::size_t stackSize = 0);
ThreadHandle StartThread(std::function<void()> body);

void DosSleep(int ms);

// Seconds, with a nanosecond fraction, on the monotonic clock: for
// durations and speeds, which a change of the wall clock must not falsify.
double GetRelativeTime();

// Scheduling priority is left to the system.
inline int RaisePriority() { return 0; }
inline int LowerPriority() { return 0; }
