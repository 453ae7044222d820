// EventSem: a manual-reset event.  Trigger sets it and wakes every waiter;
// it stays set (later waits return at once) until Reset.
#pragma once

#include <pthread.h>

#include "core/waittime.h"

class EventSem {
public:
    EventSem();
    EventSem(const EventSem&) = delete;
    EventSem& operator=(const EventSem&) = delete;
    ~EventSem();

    void Trigger();
    void Reset();
    bool IsTriggered();

    // 0 once the event is set (already, or when it becomes set); ETIMEDOUT
    // when it is still clear after ms milliseconds (at once for ms = 0).
    // WaitForever waits without limit.  Waiting does not clear the event.
    int WaitFor(int ms = qv::WaitForever);

private:
    pthread_mutex_t mutex_;
    pthread_cond_t cond_;
    bool triggered_ = false;
};
