/*
 * Draws the copy or move progress window from a background repaint thread. The copying side
 * records names, the counter and done/total, and sets dirty. The thread from StartUpdate calls
 * ProgressUpdate every RepaintIntervalMs, but only after dirty was set. mutex_ guards the names
 * and the window. Each row remembers what it last showed, so unchanged rows are not rewritten.
 * ShowCopyEntry replaces the shared fwin when an entry needs a wider one, stopping the thread
 * first because it draws into that window.
 */
#include "fileops/copy_status.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "core/numfmt.h"
#include "core/thread.h"
#include "fileops/file_globals.h"
#include "tui/config.h"
#include "tui/win.h"

namespace {

constexpr wchar_t BarFull = 0x2588;
constexpr wchar_t BarEmpty = 0x2591;

// Inner rows of the progress window.
constexpr int CopyWindowMinWidth = 39;
constexpr int MoveWindowMinWidth = 35;
constexpr int ProgressWindowHeight = 9;

enum { SourceRow = 1, TargetRow = 3, CounterRow = 4, BarRow = 5, StatisticsRow = 6 };

// Example: 125 seconds gives "2:05".
Westring minutes_seconds(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d", static_cast<long long>(seconds / 60),
                  static_cast<int>(seconds % 60));
    return Westring(text);
}

// A path cut to n characters: a move shows the end of a long path.
Westring shown_path(const Westring& path, int n, bool move) {
    // A copy collapses a long path, while a move keeps its last n characters.
    if (!move || path.strlen() <= n)
        return collapse_path(path, n);
    return path.right(n);
}

// Exact equality: Westring's == ignores case.
bool same_text(const Westring& a, const Westring& b) { return std::wcscmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

Westring CopyStatistics(std::int64_t done, std::int64_t total, double elapsed) {
    // Shows nothing until some time has passed and some bytes are done.
    if (elapsed <= 0 || done <= 0)
        return Westring();
    const auto rate = static_cast<std::uint64_t>(static_cast<double>(done) / elapsed);
    // Remaining bytes times seconds per byte. Example: 1,000,000 of 4,000,000 bytes in 2 s gives a
    // rate of 500,000 and an ETA of 3,000,000 × 0.000002 = 6 s, "0:06".
    const auto left = static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(total - done, 0)) *
                                                (elapsed / static_cast<double>(done)));
    return L"Time: " + minutes_seconds(static_cast<std::int64_t>(elapsed)) + L"  BPS: " +
           itoa_comma(rate, 7).pad(7) + L"  ETA: " + minutes_seconds(left);
}

int CopyBarCells(int width, std::int64_t done, std::int64_t total) {
    if (total <= 0 || done <= 0)
        return 0;
    // Wide enough for any byte count times any screen width.
    __extension__ using Wide = __int128;
    const Wide cells = static_cast<Wide>(width) * done / total;
    // Example: width 60 with a third done gives 20 cells. A done count past the total is clamped
    // to the full width.
    return static_cast<int>(std::min<Wide>(width, cells));
}

void copy_status::SetNames(const Westring& source, const Westring& target) {
    // Locked because the repaint thread reads these under the same mutex.
    std::lock_guard lock(mutex_);
    source_ = source;
    target_ = target;
    dirty = true;
}

void copy_status::SetCounter(const Westring& counter) {
    std::lock_guard lock(mutex_);
    counter_ = counter;
    dirty = true;
}

Westring copy_status::Counter() const {
    std::lock_guard lock(mutex_);
    return counter_;
}

void copy_status::SetWindow(Win* window) {
    std::lock_guard lock(mutex_);
    window_ = window;
    // A new window has nothing on it yet, so every row must be drawn again.
    ForgetShown();
    dirty = true;
}

void copy_status::ForgetShown() {
    shown_bar_length_ = shown_bar_width_ = -1;
    shown_statistics_ = shown_source_ = shown_target_ = shown_counter_ = Westring();
}

void copy_status::StartUpdate() {
    thread_.Start(
        [this] {
            // exchange clears the flag in one step, so a change made while drawing sets it again
            // and brings another pass.
            if (dirty.exchange(false))
                ProgressUpdate();
        },
        RepaintIntervalMs);
}

void copy_status::StopUpdate() { thread_.Stop(); }

void copy_status::ProgressUpdate() {
    std::lock_guard lock(mutex_);
    if (!window_)
        return;
    if (total <= 0) {
        // Forgetting what was shown makes every row redraw once a total is known.
        ForgetShown();
        return;
    }
    // The window's outer width minus 4 gives the bar and statistics width.
    const int width = window_->X2() - window_->X1() + 1 - 4;
    ShowPath(SourceRow, source_, shown_source_);
    ShowPath(TargetRow, target_, shown_target_);
    ShowPath(CounterRow, counter_, shown_counter_);
    ShowBar(width);
    ShowStatistics(width);
}

// The text centred in the inner width with blanks around it, so that a
// shorter text wipes out a longer one.
void copy_status::ShowPath(int row, const Westring& text, Westring& shown) {
    // Compared exactly, so a change in case alone still repaints.
    if (same_text(text, shown))
        return;
    const int inner = window_->InnerWidth();
    // Example: inner width 30 and a 10-character text give 10 blanks before it, then padding to
    // 30.
    const int before = std::max(0, (inner - text.strlen()) / 2);
    window_->puts_at(0, row, (String(L' ', before) + text).pad(inner).left(inner));
    shown = text;
}

void copy_status::ShowBar(int width) {
    const int filled = CopyBarCells(width, done, total);
    // Redrawn only when the filled count or the width changed.
    if (filled == shown_bar_length_ && width == shown_bar_width_)
        return;
    window_->puts_at(1, BarRow, String(BarFull, filled) + String(BarEmpty, width - filled));
    shown_bar_length_ = filled;
    shown_bar_width_ = width;
}

void copy_status::ShowStatistics(int width) {
    const double started = start;
    // start at 0 or below means no timing yet, so no statistics line.
    const Westring line = started > 0 ? CopyStatistics(done, total, GetRelativeTime() - started) : Westring();
    if (line.empty()) {
        shown_statistics_ = Westring();
        return;
    }
    if (same_text(line, shown_statistics_))
        return;
    window_->puts_at(1, StatisticsRow, line.pad(width).left(width));
    shown_statistics_ = line;
}

void progressUpdate(copy_status* status) {
    // Only marks the window dirty; the repaint thread does the drawing.
    if (status)
        status->dirty = true;
}

// Makes the shared progress window wide enough for this entry and shows
// its names (and the counter when the command has several entries).
void ShowCopyEntry(copy_status* status, const Westring& source_path, const Westring& target_path, int index,
                   int count, bool move) {
    if (!status)
        return;
    // Paths get the screen width minus 10.
    const int room = config.cols - 10;
    const Westring source = shown_path(source_path, room, move);
    const Westring target = shown_path(target_path, room, move);
    if (count > 1) {
        char counter[48];
        // Example: index 3 of 12 gives "(3 of 12)".
        std::snprintf(counter, sizeof counter, "(%d of %d)", index, count);
        status->SetCounter(Westring(counter));
    }
    int width = std::max({move ? MoveWindowMinWidth : CopyWindowMinWidth, source.strlen(), target.strlen(),
                          status->Counter().strlen()});
    // Rounds the width up to even, so 41 becomes 42.
    width += width % 2;
    // The window is only replaced when too narrow, so within one command it only grows. The thread
    // is stopped before the old window is freed.
    if (!fwin || fwin->X2() - fwin->X1() + 1 < width + 4) {
        status->StopUpdate();
        fwin.reset();
        const int colour = config.Colours[qv::MessagesColour];
        fwin = std::make_unique<Win>(-1, -4, width + 4, ProgressWindowHeight, colour, colour);
        fwin->PutCentre(0, Westring(move ? L"Moving" : L"Copying"));
        fwin->PutCentre(2, Westring(L"to"));
        status->SetWindow(fwin.get());
    }
    status->SetNames(source, target);
}
