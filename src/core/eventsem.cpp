/*
 * Builds a manual-reset event from a pthread mutex, a condition variable and a flag. Every method
 * holds the mutex while it touches the flag, and waiters sleep on the condition until Trigger sets
 * the flag.
 */
#include "core/eventsem.h"

#include <cerrno>

EventSem::EventSem() {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    // The condition runs on the monotonic clock, so changing the wall clock does not move the end
    // of a timed wait; the deadline given to the timed wait is read against that clock.
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&cond_, &attr);
    pthread_condattr_destroy(&attr);
}

EventSem::~EventSem() {
    pthread_cond_destroy(&cond_);
    pthread_mutex_destroy(&mutex_);
}

void EventSem::Trigger() {
    pthread_mutex_lock(&mutex_);
    triggered_ = true;
    pthread_cond_broadcast(&cond_);
    pthread_mutex_unlock(&mutex_);
}

void EventSem::Reset() {
    pthread_mutex_lock(&mutex_);
    triggered_ = false;
    pthread_mutex_unlock(&mutex_);
}

bool EventSem::IsTriggered() {
    pthread_mutex_lock(&mutex_);
    bool set = triggered_;
    pthread_mutex_unlock(&mutex_);
    return set;
}

int EventSem::WaitFor(int ms) {
    timespec deadline{};
    if (ms > 0)
        deadline = qv::DeadlineAfter(ms);
    pthread_mutex_lock(&mutex_);
    int rc = 0;
    // The loop absorbs spurious wake-ups: only the flag or the deadline ends it.
    while (!triggered_ && rc == 0) {
        if (ms == 0)
            rc = ETIMEDOUT;
        else if (ms < 0)
            pthread_cond_wait(&cond_, &mutex_);
        else
            rc = pthread_cond_timedwait(&cond_, &mutex_, &deadline);
    }
    // A trigger that lands just as the timed wait expires still counts as success.
    if (triggered_)
        rc = 0;
    pthread_mutex_unlock(&mutex_);
    return rc;
}
