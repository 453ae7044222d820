/*
 * Runs progress windows on helper threads. Each ProgressIndicatorThread is listed in `running`
 * while its thread runs. Run sleeps on a condition variable until each deadline and calls Update.
 * Stop raises the flag, wakes the thread, unlists it, joins it and drops the window. The
 * subclasses call Start in their constructors and Stop in their destructors, so their threads end
 * before the members that Update reads are destroyed.
 */
#include "tui/progress.h"

#include <algorithm>
#include <vector>

#include "core/numfmt.h"
#include "tui/config.h"

namespace {

std::mutex running_mutex;
// Running indicators, oldest first.
std::vector<ProgressIndicatorThread*> running;
// This is set by Run, so a window opened by Update on an indicator thread does not make that
// thread stop and join itself.
thread_local bool on_indicator_thread = false;

constexpr wchar_t Spinner[] = L"-\\|/";
constexpr int CountWidth = 12;

void Unregister(ProgressIndicatorThread* indicator) {
    std::lock_guard<std::mutex> lock(running_mutex);
    running.erase(std::remove(running.begin(), running.end(), indicator), running.end());
}

}  // namespace

namespace qv {

Clock& SystemTime() {
    static SystemClock clock;
    return clock;
}

void StopProgressIndicators() {
    if (on_indicator_thread)
        return;
    // running_mutex is released before Stop is called, because Stop locks it again through
    // Unregister. Each Stop removes the newest entry, so indicators end newest first and the loop
    // ends when the list is empty.
    for (;;) {
        ProgressIndicatorThread* newest;
        {
            std::lock_guard<std::mutex> lock(running_mutex);
            if (running.empty())
                return;
            newest = running.back();
        }
        newest->Stop();
    }
}

}  // namespace qv

ProgressIndicatorThread::ProgressIndicatorThread(Clock& clock) : clock_(clock) {}

ProgressIndicatorThread::~ProgressIndicatorThread() { Stop(); }

void ProgressIndicatorThread::Start() {
    // Start on a running indicator does nothing.
    if (thread_.Valid())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is cleared so that an indicator can be started again after Stop.
        stop_ = false;
    }
    started_ = clock_.Now();
    {
        std::lock_guard<std::mutex> lock(running_mutex);
        // The indicator is listed before its thread exists, so StopProgressIndicators can already
        // find it. A failed start unlists it again.
        running.push_back(this);
    }
    thread_ = StartThread([this] { Run(); });
    if (!thread_.Valid())
        Unregister(this);
}

void ProgressIndicatorThread::Stop() {
    if (thread_.Valid()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        // The notification wakes WaitForStop at once instead of at its deadline.
        wake_.notify_all();
        Unregister(this);
        // The join happens with the dialog locks released, as the header's rule requires.
        qv::WithoutDialogLocks([this] { thread_.Wait(); });
    }
    // The window is dropped even when no thread runs, so a window left from an earlier run goes
    // away.
    window_.reset();
}

bool ProgressIndicatorThread::WaitForStop(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The loop rechecks both conditions after every wake, so a spurious wakeup neither ends the
    // wait early nor is mistaken for Stop.
    while (!stop_ && clock_.Now() < deadline)
        clock_.WaitUntil(wake_, lock, deadline);
    return stop_;
}

void ProgressIndicatorThread::Run() {
    on_indicator_thread = true;
    const auto interval = std::chrono::milliseconds(UpdateIntervalMs);
    // For a start at t=0, updates fall at 1000, 1250, 1500 ms and so on.
    Clock::time_point next = started_ + std::chrono::milliseconds(FirstUpdateMs);
    while (!WaitForStop(next)) {
        Update();
        next += interval;
        // After a stall, one update catches up and the rhythm starts anew.
        Clock::time_point now = clock_.Now();
        // Suppose an update due at 1250 finishes at 1900. next is 1500, and 1900 >= 1750, so next
        // becomes 1900. The wait returns at once and one update runs, and the next one falls at
        // 2150.
        if (now >= next + interval)
            next = now;
    }
}

DirReadProgress::DirReadProgress(const std::atomic<int>& count, Clock& clock)
    : ProgressIndicatorThread(clock), count_(count) {
    Start();
}

DirReadProgress::~DirReadProgress() { Stop(); }

void DirReadProgress::Update() {
    // The window is created by the first Update, which is why nothing shows during the first
    // second.
    if (!window_) {
        window_ = std::make_unique<Dialog>(-1, -3, 35, 6, config.Colours[qv::MessagesColour]);
        window_->puts_at(4, 1, Westring("Reading directory:"));
    }
    window_->puts_at(23, 1, String(Spinner[phase_], 1));
    // phase_ cycles 0 .. 3 over the four spinner characters.
    phase_ = (phase_ + 1) % 4;
    // A negative count is shown as 0.
    int count = std::max(0, count_.load());
    window_->puts_at(4, 2, L"Files: " + itoa_comma(static_cast<std::uint32_t>(count), CountWidth));
}

FileReadProgress::FileReadProgress(const std::atomic<std::int64_t>& done,
                                   const std::atomic<std::int64_t>& total, const Westring& title,
                                   Clock& clock)
    : ProgressIndicatorThread(clock), done_(done), total_(total), title_(title) {
    Start();
}

FileReadProgress::~FileReadProgress() { Stop(); }

void FileReadProgress::Update() {
    if (!window_) {
        window_ = std::make_unique<Dialog>(-1, -3, 40, 5, config.Colours[qv::MessagesColour]);
        window_->PutCentre(0, title_);
        // The bar keeps a reference to fraction_, so assigning fraction_ and redrawing moves it.
        window_->AddProgressIndicator(1, 2, 36, fraction_);
    }
    std::int64_t total = total_.load();
    // A total of 0 or less leaves the bar as it is and avoids dividing by zero. For example, 300
    // of 1200 bytes gives 0.25, which fills 9 of the bar's 36 cells.
    if (total > 0) {
        fraction_ = static_cast<float>(static_cast<double>(done_.load()) / static_cast<double>(total));
        window_->Draw(-1);
    }
}
