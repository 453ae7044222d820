// The console's own mutexes, wrapped so that each thread knows which of
// them it holds.  The display lock comes first in the lock order, so a test
// display can refuse (abort) a Lock() from a thread that already holds one
// of these; taking a cell or queue mutex twice in one thread aborts too.
#pragma once

#include <mutex>

namespace qv {
enum class ConsoleMutex { Cells, Queue };

// True when this thread holds the console's cell or event-queue mutex.
bool ThisThreadHoldsConsoleMutex();

class ConsoleMutexLock {
public:
    ConsoleMutexLock(std::mutex& m, ConsoleMutex which);
    ~ConsoleMutexLock();
    ConsoleMutexLock(const ConsoleMutexLock&) = delete;
    ConsoleMutexLock& operator=(const ConsoleMutexLock&) = delete;

    // For condition-variable waits.
    std::unique_lock<std::mutex>& lock() { return lock_; }

private:
    ConsoleMutex which_;
    std::unique_lock<std::mutex> lock_;
};

class CellLock : public ConsoleMutexLock {
public:
    explicit CellLock(std::mutex& m) : ConsoleMutexLock(m, ConsoleMutex::Cells) {}
};

class QueueLock : public ConsoleMutexLock {
public:
    explicit QueueLock(std::mutex& m) : ConsoleMutexLock(m, ConsoleMutex::Queue) {}
};
}  // namespace qv
