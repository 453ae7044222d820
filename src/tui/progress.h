// Progress windows for long operations, drawn by a helper thread: nothing
// shows during the first second (short operations never flash a window),
// then Update repaints four times a second until Stop.
//
// Windows nest last-in-first-out, so a progress window must not outlive a
// window created after it: any other window opened or closed while an
// indicator runs stops it first (StopProgressIndicators), and a caller
// that wants the display back afterwards calls Start again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "console/clock.h"
#include "core/thread.h"
#include "core/westring.h"
#include "tui/dialog.h"

class ProgressIndicatorThread {
public:
    static constexpr int FirstUpdateMs = 1000;
    static constexpr int UpdateIntervalMs = 250;

    virtual ~ProgressIndicatorThread();
    ProgressIndicatorThread(const ProgressIndicatorThread&) = delete;
    ProgressIndicatorThread& operator=(const ProgressIndicatorThread&) = delete;

    // Draws the progress window (creating it on the first call).  Runs in
    // the indicator's thread.
    virtual void Update() = 0;

    // Starts the thread (again); the first second shows nothing.
    void Start();
    // Ends the thread, waits for it and removes the window.  Harmless when
    // not running.  Never waits while this thread holds a dialog's lock.
    void Stop();
    bool Running() const { return thread_.Valid(); }
    // The window, once the first Update made it.
    Dialog* Window() const { return window_.get(); }

protected:
    // Time is measured on `clock` (tests pass the console's manual clock).
    explicit ProgressIndicatorThread(Clock& clock);

    std::unique_ptr<Dialog> window_;

private:
    void Run();
    // Waits until the clock reaches deadline; true when Stop was asked for.
    bool WaitForStop(Clock::time_point deadline);

    Clock& clock_;
    // When Start was called: the schedule counts from here, so time that
    // passes before the thread runs is not lost.
    Clock::time_point started_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    ThreadHandle thread_;
};

namespace qv {
// Stops every running indicator, unless called from an indicator's own
// thread.  Called by every window that opens or closes.
void StopProgressIndicators();

// The clock of the real program.
Clock& SystemTime();
}  // namespace qv

// "Reading directory:" with a spinner and the number of entries read.
class DirReadProgress : public ProgressIndicatorThread {
public:
    explicit DirReadProgress(const std::atomic<int>& count, Clock& clock = qv::SystemTime());
    ~DirReadProgress() override;
    void Update() override;

private:
    const std::atomic<int>& count_;
    int phase_ = 0;
};

// A title and a bar of bytes done out of the total.
class FileReadProgress : public ProgressIndicatorThread {
public:
    FileReadProgress(const std::atomic<std::int64_t>& done, const std::atomic<std::int64_t>& total,
                     const Westring& title, Clock& clock = qv::SystemTime());
    ~FileReadProgress() override;
    void Update() override;

private:
    const std::atomic<std::int64_t>& done_;
    const std::atomic<std::int64_t>& total_;
    float fraction_ = 0;
    Westring title_;
};
