// MutexSem: a recursive mutex that knows its owner and lock count.  Owner
// and count are atomics, so another thread may ask IsOwned at any time.
#pragma once

#include <pthread.h>

#include <atomic>

#include "core/waittime.h"

class MutexSem {
public:
    MutexSem();
    MutexSem(const MutexSem&) = delete;
    MutexSem& operator=(const MutexSem&) = delete;
    // Gives up the locks the destroying thread still holds, then destroys
    // the mutex.
    ~MutexSem();

    // 0 on success (one more lock for the calling thread), else an error
    // number: ms = 0 tries once (EBUSY), WaitForever waits without limit,
    // any other ms waits at most that long (ETIMEDOUT).
    int Request(int ms = qv::WaitForever);
    // Unlocks once if the calling thread holds the mutex; any other call
    // does nothing.
    void Release();

    // Some thread holds the mutex.
    bool IsOwned() const { return count_.load() > 0; }
    // The calling thread holds the mutex.
    bool IsOwnedByMe() const;
    int LockCount() const { return count_.load(); }

private:
    pthread_mutex_t mutex_;
    std::atomic<int> count_{0};
    std::atomic<pthread_t> owner_{0};
};

namespace qv {
// Holds a MutexSem for the lifetime of a scope.
class MutexLock {
public:
    explicit MutexLock(MutexSem& m) : m_(m) { m_.Request(WaitForever); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock() { m_.Release(); }

private:
    MutexSem& m_;
};
}  // namespace qv
