// What the user sees of a directory read: the progress window of a long
// read and the message of a failed one.
#pragma once

#include <atomic>
#include <memory>

#include "core/westring.h"

class DirReadProgress;

namespace qv {
// The "Reading directory:" window, shown only when reading takes more than
// a second; it follows the count of names read.
class ReadProgress {
public:
    ReadProgress();
    ~ReadProgress();
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;

    void count(int names) { count_.store(names, std::memory_order_relaxed); }
    // Ends the display (the destructor does too).
    void stop();

private:
    std::atomic<int> count_{0};
    std::unique_ptr<DirReadProgress> display_;
};

// The system's message for code, with the directory as the name line.
void show_read_error(int code, const Westring& path);
}  // namespace qv
