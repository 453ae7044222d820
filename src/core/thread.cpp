/*
 * Wraps pthread creation and joining in a move-only handle, and adds sleeping and the monotonic
 * clock. StartThread passes a heap block (a Start, or a std::function for the second form) to the
 * new thread, and the thread deletes it. When creation fails the starter deletes it instead, so
 * the block is freed once either way. A handle joins its thread when it goes out of scope, unless
 * Close detached it first.
 */
#include "core/thread.h"

#include <cerrno>
#include <ctime>
#include <utility>

ThreadHandle::ThreadHandle(ThreadHandle&& other) noexcept
    : id_(other.id_), valid_(std::exchange(other.valid_, false)) {}

ThreadHandle& ThreadHandle::operator=(ThreadHandle&& other) noexcept {
    if (this != &other) {
        // The thread this handle already holds is joined before it takes over the other's, so that
        // thread is not left unjoined.
        Wait();
        id_ = other.id_;
        valid_ = std::exchange(other.valid_, false);
    }
    return *this;
}

ThreadHandle::~ThreadHandle() { Wait(); }

int ThreadHandle::Wait() {
    if (!valid_)
        return 0;
    int rc = pthread_join(id_, nullptr);
    if (rc == 0)
        valid_ = false;
    return rc;
}

void ThreadHandle::Close() {
    if (valid_)
        pthread_detach(id_);
    valid_ = false;
}

namespace {
struct Start {
    qv::ThreadFunction function;
    void* argument;
};

void* RunStart(void* p) {
    // The block is copied out and freed before the function runs, so it is not kept alive for as
    // long as the thread runs.
    Start start = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    start.function(start.argument);
    return nullptr;
}

void RunBody(void* p) {
    auto* body = static_cast<std::function<void()>*>(p);
    (*body)();
    delete body;
}
}  // namespace

ThreadHandle StartThread(qv::ThreadFunction function, void* argument, std::size_t) {
    auto* start = new Start{function, argument};
    pthread_t id;
    if (pthread_create(&id, nullptr, RunStart, start) != 0) {
        delete start;
        return ThreadHandle();
    }
    return ThreadHandle(id);
}

ThreadHandle StartThread(std::function<void()> body) {
    auto* owned = new std::function<void()>(std::move(body));
    ThreadHandle handle = StartThread(RunBody, owned);
    if (!handle.Valid())
        delete owned;
    return handle;
}

void DosSleep(int ms) {
    if (ms <= 0)
        return;
    // Example: 1500 ms becomes 1 s and 500000000 ns. nanosleep writes the time still left back
    // into left, so a sleep cut short by a signal goes on for only the remainder.
    timespec left{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

double GetRelativeTime() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
