// File Find's search: the scan thread, the blinking indicator, aborting,
// and telling the list box about new matches.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/events.h"
#include "core/numfmt.h"
#include "panels/panel.h"
#include "search/file_finder.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"
#include "viewer/view_codepage.h"

using qv::Mask;
using qv::MsgSetCount;
using qv::MutexLock;
using qv::WaitForever;
using qv::WithoutDialogLocks;

namespace {

// Runs one File Find search on a thread of its own with the finder as the FileScan listener, while
// a second thread blinks the status line. NoSearch is one event shared by every finder, reset
// while a search runs and triggered when it ends, so WaitForSearchEnd blocks until then. Listener
// calls from the scan thread only try the screen lock without waiting, except the final summary;
// matches go into the list under listLock_. The scan reads options_ by reference, so a running
// scan is aborted before options_ or the list change.
constexpr int BlinkMs = 500;
constexpr int DirectoryColumn = 12;
constexpr int CountColumn = 18;

// Set while no File Find searches.
struct SearchIdle {
    // Triggered at once so a finder that never searched counts as idle.
    SearchIdle() { event.Trigger(); }
    EventSem event;
};

EventSem& NoSearch() {
    static SearchIdle idle;
    return idle.event;
}

// Holds the screen lock if it could be had within ms.
class ScreenTry {
public:
    // held is true only when Request returned 0 within ms, and only then is the lock released.
    ScreenTry(MutexSem& lock, int ms) : lock_(lock), held_(lock.Request(ms) == 0) {}
    ~ScreenTry() {
        if (held_)
            lock_.Release();
    }
    ScreenTry(const ScreenTry&) = delete;
    ScreenTry& operator=(const ScreenTry&) = delete;
    bool held() const { return held_; }

private:
    MutexSem& lock_;
    bool held_;
};

}  // namespace

void FileFinder::WaitForSearchEnd() { NoSearch().WaitFor(); }

bool FileFinder::StartSearch() {
    // An empty mask starts nothing; the settings go to config even when the mask later proves
    // malformed.
    if (mask_.empty())
        return false;
    search = mask_;
    containing = text_;
    viewCP = std::atoi(codePage_.ToUTF8().c_str());
    config.FFRootSearch = rootSearch_;
    config.FFRecurse = recurse_;
    config.FFCase = caseSensitive_;
    config.FFWholeWord = wholeWord_;
    dialog_->SaveToHistory();
    // Waits for any earlier scan before the list is cleared, so an old scan cannot add to the new
    // list.
    AbortSearch();
    Mask mask(mask_);
    // A negative result from evaluating a sample name is taken as a syntax error in the
    // expression.
    if (mask.eval(L"test") < 0) {
        MutexLock screen(dialog_->LockSem());
        error(L"Syntax error in search expression", mask_);
        return false;
    }
    {
        MutexLock screen(dialog_->LockSem());
        MutexLock list(listLock_);
        files.Clear();
        // follow_ makes the cursor track the newest match until the user moves it.
        follow_ = true;
        current_ = 0;
        toldCount_ = 0;
        Event told{MsgSetCount, 0};
        dialog_->SendMessage(listBox_, told);
        console->SetCursorType(0);
    }
    // A root search starts at "/", otherwise in the panel's directory.
    options_.start = rootSearch_ ? Westring(L"/") : panel_.path;
    options_.mask = mask;
    options_.text = text_;
    options_.recurse = recurse_;
    options_.hidden = config.Hidden;
    options_.caseSensitive = caseSensitive_;
    options_.wholeWord = wholeWord_;
    options_.codePage = viewCP;
    dialog_->ChangeFocus(listBox_);
    // The events are reset before the thread starts; if it cannot start, both are triggered again
    // so no one waits for a scan that never ran.
    scanEnded_.Reset();
    NoSearch().Reset();
    indicatorStop_.Reset();
    break_status = 1;
    // Saver is off while searching; scanDrive restores savedSaver_.
    config.Saver = 0;
    scanThread_ = StartThread([this] { scanDrive(); });
    if (!scanThread_.Valid()) {
        scanEnded_.Trigger();
        NoSearch().Trigger();
    }
    return true;
}

void FileFinder::AbortSearch() {
    if (!scanThread_.Valid())
        return;
    abort_ = true;
    // A search inside a large file stops at the Break status too.
    break_status = 2;
    // The scan thread's summary waits for the screen lock, so the join happens with the dialog's
    // locks released; holding them would keep the thread from ending.
    WithoutDialogLocks([this] { scanThread_.Wait(); });
    // Cleared after the join so the next search starts unstopped.
    abort_ = false;
    break_status = 0;
}

void FileFinder::scanDrive() {
    ThreadHandle indicator = StartThread([this] { searching_indicator(); });
    FileScan scan(options_, abort_);
    const bool complete = scan.Run(*this);
    // The indicator is stopped and joined before the summary so a late blink cannot overwrite it;
    // the events are triggered only after the summary is shown.
    indicatorStop_.Trigger();
    indicator.Wait();
    ShowSummary(!complete, scan.unreadableDirectories());
    config.Saver = savedSaver_;
    scanEnded_.Trigger();
    NoSearch().Trigger();
}

void FileFinder::searching_indicator() {
    {
        ScreenTry screen(dialog_->LockSem(), BlinkMs);
        if (screen.held())
            ShowStatus(Westring(), 0);
    }
    bool shown = false;
    // Every 500 ms until indicatorStop_ fires, the label toggles between "Searching:" and ten
    // blanks of its width; a blink is skipped when the screen lock is not had within 500 ms.
    while (indicatorStop_.WaitFor(BlinkMs) == ETIMEDOUT) {
        ScreenTry screen(dialog_->LockSem(), BlinkMs);
        if (!screen.held())
            continue;
        shown = !shown;
        dialog_->puts_at(0, statusLine_, Westring(shown ? L"Searching:" : L"          "));
    }
}

void FileFinder::ShowStatus(const Westring& text, int column) {
    // Column 0 blanks the whole status line first; other columns write over part of it, as
    // Entering does after the label.
    if (column == 0)
        dialog_->puts_at(0, statusLine_, String(L' ', dialog_->InnerWidth()));
    dialog_->puts_at(column, statusLine_, text);
}

void FileFinder::ShowSummary(bool aborted, int unreadable) {
    MutexLock screen(dialog_->LockSem());
    MutexLock list(listLock_);
    const int n = files.Count();
    char count[32];
    std::snprintf(count, sizeof count, "%d", n);
    // One match reads "1 match uses ... bytes", two read "2 matches use ..."; the byte total
    // leaves directories out.
    Westring line = Westring(count) + (n == 1 ? L" match uses " : L" matches use ") +
                    addCommas(std::to_string(files.TotalSize()).c_str()) + L" bytes";
    if (unreadable > 0)
        line += Westring((", " + std::to_string(unreadable) + " unreadable directories").c_str());
    ShowStatus(Westring(aborted ? L"Search Stopped:" : L"Search Complete:"), 0);
    dialog_->puts_at(CountColumn, statusLine_, line);
    // Asked to wait, so the final count always reaches the list box.
    UpdateListBox(true);
}

void FileFinder::UpdateListBox(bool wait) {
    // Without wait it gives up at once when the screen is busy; a later call still tells the
    // count, since toldCount_ stays behind files.Count().
    ScreenTry screen(dialog_->LockSem(), wait ? WaitForever : 0);
    if (!screen.held())
        return;
    MutexLock list(listLock_);
    const int count = files.Count();
    if (count == toldCount_)
        return;
    // The cursor follows only while it sits on the last told line: told 3 with the cursor on 2 and
    // now 5 found moves it to 4; with the cursor on 1, following stops until the next search.
    if (follow_ && (toldCount_ == 0 || current_ == toldCount_ - 1))
        current_ = count - 1;
    else
        follow_ = false;
    toldCount_ = count;
    Event told{MsgSetCount, count};
    dialog_->SendMessage(listBox_, told);
}

void FileFinder::Entering(const Westring& directory) {
    // A Break status of 2 turns into an abort of the walk.
    if (break_status == 2)
        abort_ = true;
    ScreenTry screen(dialog_->LockSem(), 0);
    if (!screen.held())
        return;
    // The path is shortened and padded to the space after the label, so a short name blanks what a
    // longer one left.
    const int width = dialog_->InnerWidth() - 14;
    ShowStatus(collapse_path(directory, width).pad(width), DirectoryColumn);
}

void FileFinder::Found(const entry& match, const Westring& path, std::int64_t position) {
    {
        MutexLock list(listLock_);
        // Only the list lock is held while adding, so the scan thread does not wait for the screen
        // here.
        files.Add(match, path, position);
    }
    if (break_status == 2)
        abort_ = true;
    UpdateListBox(false);
}
