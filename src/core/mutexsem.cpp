/*
 * Recursive pthread mutex whose owner and depth are copied into atomics. They are set only after
 * the lock is taken and cleared before it is released, so other threads can read them without
 * locking.
 */
#include "core/mutexsem.h"

#include <cerrno>

MutexSem::MutexSem() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex_, &attr);
    pthread_mutexattr_destroy(&attr);
}

MutexSem::~MutexSem() {
    while (IsOwnedByMe())
        Release();
    pthread_mutex_destroy(&mutex_);
}

bool MutexSem::IsOwnedByMe() const {
    return count_.load() > 0 && pthread_equal(owner_.load(), pthread_self());
}

int MutexSem::Request(int ms) {
    int rc;
    if (ms == 0) {
        rc = pthread_mutex_trylock(&mutex_);
    } else if (ms < 0) {
        rc = pthread_mutex_lock(&mutex_);
    } else {
        timespec deadline = qv::DeadlineAfter(ms);
        // The deadline is on CLOCK_MONOTONIC, so changes to the wall clock neither shorten nor
        // stretch the wait.
        rc = pthread_mutex_clocklock(&mutex_, CLOCK_MONOTONIC, &deadline);
    }
    if (rc != 0)
        return rc;
    owner_.store(pthread_self());
    count_.fetch_add(1);
    return 0;
}

void MutexSem::Release() {
    if (!IsOwnedByMe())
        return;
    // Only the owner gets here, so count and owner change under the lock.
    if (count_.fetch_sub(1) == 1)
        owner_.store(pthread_t{});
    pthread_mutex_unlock(&mutex_);
}
