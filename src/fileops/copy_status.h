// The progress of one copy or move command: bytes done out of the total,
// the names being worked on and the counter of tagged entries, painted
// into the command's progress window (fwin) by a helper thread ten times a
// second at most, and only when something changed.
//
// The copying code only raises the counters and marks the status dirty;
// it stops the thread before every question, so that a question never
// competes with a repaint.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/periodic_task.h"
#include "core/westring.h"

class Win;

class copy_status {
public:
    static constexpr int RepaintIntervalMs = 100;

    copy_status() = default;
    copy_status(const copy_status&) = delete;
    copy_status& operator=(const copy_status&) = delete;
    ~copy_status() { StopUpdate(); }

    std::atomic<std::int64_t> done{0};   // bytes copied in the whole command
    std::atomic<std::int64_t> total{0};  // bytes the command copies
    std::atomic<double> start{0};        // GetRelativeTime of the start; 0 = not started
    std::atomic<bool> dirty{true};

    // The names and the counter shown; the thread reads them as they change.
    void SetNames(const Westring& source, const Westring& target);
    void SetCounter(const Westring& counter);
    Westring Counter() const;

    // The window painted into (the command's fwin, not owned).  A new
    // window is painted whole.
    void SetWindow(Win* window);

    // Starts the repaint thread unless it runs.
    void StartUpdate();
    // Stops it after a last repaint and waits for it.
    void StopUpdate();
    bool Updating() const { return thread_.Running(); }
    // Repaints the rows whose text changed.
    void ProgressUpdate();

private:
    void ShowPath(int row, const Westring& text, Westring& shown);
    void ShowBar(int width);
    void ShowStatistics(int width);
    void ForgetShown();

    mutable std::mutex mutex_;  // the texts and the window
    Westring source_, target_, counter_;
    Win* window_ = nullptr;
    int shown_bar_length_ = -1;
    int shown_bar_width_ = -1;
    Westring shown_statistics_, shown_source_, shown_target_, shown_counter_;
    PeriodicTask thread_;
};

// Shows the entry index of count (count 1: no counter) in the command's
// progress window fwin, made anew when it is missing or too narrow:
// "Copying" (or "Moving") over the source, "to" over the target.
void ShowCopyEntry(copy_status* status, const Westring& source, const Westring& target, int index, int count,
                   bool move);

// Marks status (when there is one) for a repaint.
void progressUpdate(copy_status* status);

// The statistics row: "Time: m:ss  BPS: rate  ETA: m:ss" for done out of
// total bytes after elapsed seconds; empty before anything was copied.
Westring CopyStatistics(std::int64_t done, std::int64_t total, double elapsed);
// Filled cells of a bar width cells wide for done out of total.
int CopyBarCells(int width, std::int64_t done, std::int64_t total);
