#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include "core/eventsem.h"
#include "core/mutexsem.h"
#include "core/thread.h"

namespace {

TEST(EventSem, TriggerWakesEveryWaiterAndStaysSet) {
    EventSem event;
    EventSem arrived[2];
    std::atomic<int> results[2] = {-1, -1};
    ThreadHandle waiters[2];
    for (int i = 0; i < 2; ++i) {
        waiters[i] = StartThread([&, i] {
            arrived[i].Trigger();
            results[i] = event.WaitFor(qv::WaitForever);
        });
        ASSERT_TRUE(waiters[i].Valid());
    }
    ASSERT_EQ(arrived[0].WaitFor(qv::WaitForever), 0);
    ASSERT_EQ(arrived[1].WaitFor(qv::WaitForever), 0);
    event.Trigger();
    // One Trigger must release both; with a wake-one event the second join
    // would hang and the test time out.
    EXPECT_EQ(waiters[0].Wait(), 0);
    EXPECT_EQ(waiters[1].Wait(), 0);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(event.WaitFor(0), 0);  // waiting did not clear it
    EXPECT_TRUE(event.IsTriggered());
}

TEST(EventSem, TimeOutsAndReset) {
    EventSem event;
    EXPECT_EQ(event.WaitFor(0), ETIMEDOUT);
    EXPECT_EQ(event.WaitFor(20), ETIMEDOUT);
    event.Trigger();
    EXPECT_EQ(event.WaitFor(20), 0);
    event.Reset();
    EXPECT_FALSE(event.IsTriggered());
    EXPECT_EQ(event.WaitFor(0), ETIMEDOUT);
}

TEST(EventSem, TimedWaitEndsWhenTriggeredByAnotherThread) {
    EventSem event;
    ThreadHandle t = StartThread([&] { event.Trigger(); });
    EXPECT_EQ(event.WaitFor(60000), 0);
    EXPECT_EQ(t.Wait(), 0);
}

TEST(MutexSem, RecursiveWithOwnerAndCount) {
    MutexSem m;
    EXPECT_FALSE(m.IsOwned());
    EXPECT_EQ(m.Request(qv::WaitForever), 0);
    EXPECT_EQ(m.Request(0), 0);  // recursive
    EXPECT_EQ(m.LockCount(), 2);
    EXPECT_TRUE(m.IsOwnedByMe());

    // Another thread sees it owned, cannot take it, and cannot release it.
    std::atomic<int> tryResult{-1}, timedResult{-1};
    std::atomic<bool> seenOwned{false}, seenMine{true};
    ThreadHandle other = StartThread([&] {
        seenOwned = m.IsOwned();
        seenMine = m.IsOwnedByMe();
        tryResult = m.Request(0);
        timedResult = m.Request(30);
        m.Release();  // not the owner: no effect
    });
    ASSERT_EQ(other.Wait(), 0);
    EXPECT_TRUE(seenOwned);
    EXPECT_FALSE(seenMine);
    EXPECT_EQ(tryResult, EBUSY);
    EXPECT_EQ(timedResult, ETIMEDOUT);
    EXPECT_EQ(m.LockCount(), 2);

    m.Release();
    EXPECT_TRUE(m.IsOwned());
    m.Release();
    EXPECT_FALSE(m.IsOwned());
    m.Release();  // one release too many does nothing
    EXPECT_EQ(m.LockCount(), 0);

    // Now free, the other thread gets it.
    std::atomic<int> later{-1};
    ThreadHandle taker = StartThread([&] {
        later = m.Request(1000);
        m.Release();
    });
    ASSERT_EQ(taker.Wait(), 0);
    EXPECT_EQ(later, 0);
}

TEST(MutexSem, GuardsSharedCounter) {
    MutexSem m;
    int counter = 0;  // plain int: the mutex is what keeps it right
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            qv::MutexLock lock(m);
            ++counter;
        }
    };
    ThreadHandle a = StartThread(work);
    ThreadHandle b = StartThread(work);
    a.Wait();
    b.Wait();
    EXPECT_EQ(counter, 20000);
}

void SetFlag(void* p) { static_cast<std::atomic<int>*>(p)->store(42); }

TEST(Thread, StartWaitAndClose) {
    std::atomic<int> flag{0};
    ThreadHandle h = StartThread(SetFlag, &flag, 65536);
    ASSERT_TRUE(h.Valid());
    EXPECT_EQ(h.Wait(), 0);
    EXPECT_FALSE(h.Valid());
    EXPECT_EQ(flag, 42);
    EXPECT_EQ(h.Wait(), 0);  // nothing left to join

    EventSem done;
    ThreadHandle detached = StartThread([&] { done.Trigger(); });
    detached.Close();
    EXPECT_FALSE(detached.Valid());
    EXPECT_EQ(done.WaitFor(qv::WaitForever), 0);

    {
        // The first thread can only finish once the second has started, that
        // is while its handle is being replaced: the assignment must join
        // it before returning.
        EventSem release;
        std::atomic<bool> first_done{false};
        ThreadHandle scoped = StartThread([&] {
            release.WaitFor(qv::WaitForever);
            first_done = true;
        });
        scoped = StartThread([&] { release.Trigger(); });
        EXPECT_TRUE(first_done);
        EXPECT_EQ(scoped.Wait(), 0);
    }
}

TEST(Thread, RelativeTimeAdvancesAcrossSleep) {
    double before = GetRelativeTime();
    DosSleep(20);
    double after = GetRelativeTime();
    EXPECT_GE(after - before, 0.019);
}

}  // namespace
