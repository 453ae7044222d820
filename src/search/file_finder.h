// File Find: a dialog that walks a directory tree in a background thread
// for names that satisfy a mask expression and, optionally, files that
// contain a text, while the list of matches grows under the user's eyes.
// From the list the user views, edits, copies, moves or deletes the found
// files, jumps to one in the panel, copies its name, sorts the list and
// replaces the text in all found files.  The list outlives the dialog.
//
// Three threads touch the dialog: the dialog's own, the scan and the
// blinking indicator.  The dialog's lock is the screen lock: whoever
// draws into the dialog or runs a nested dialog holds it; the scan only
// tries it (never waits) and the indicator waits at most one blink, so
// neither stalls the user.  The list lock guards every change and every
// copy of the found list; it is taken after the screen lock, never before.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/eventsem.h"
#include "core/mutexsem.h"
#include "core/thread.h"
#include "core/westring.h"
#include "search/file_scan.h"
#include "search/found_files.h"

struct PANEL;
class Dialog;

class FileFinder : FileScanListener {
public:
    // The found list, its current item, the last mask and text: kept for
    // the next invocation.
    static FFEntryStore files;
    static int currfile;
    static Westring search;
    static Westring containing;

    FileFinder(PANEL& panel, bool reopen);
    ~FileFinder() override;
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    // The dialog loop; returns when the user leaves the dialog.
    void Process();

    // Waits until no search runs (for tests that look at a finished list).
    static void WaitForSearchEnd();

private:
    class EntryListBox;

    // ---- The dialog (file_finder.cpp).
    void Build(bool reopen);
    // Acts on a result of the dialog; false ends the loop.
    bool Dispatch(int result);
    void GoTo();

    // ---- The search (finder_search.cpp).
    bool StartSearch();
    void AbortSearch();
    bool Searching() { return scanThread_.Valid() && !scanEnded_.IsTriggered(); }
    void scanDrive();
    void searching_indicator();
    void ShowStatus(const Westring& text, int column);
    void ShowSummary(bool aborted, int unreadable);
    // Tells the list box the new length when the screen is free.
    void UpdateListBox(bool wait);
    void Entering(const Westring& directory) override;
    void Found(const entry& match, const Westring& path, std::int64_t position) override;

    // ---- The list commands (finder_commands.cpp).
    entry* Current();
    void RemoveItem(int index, bool redraw);
    void ViewOrEdit(int key);
    void CopyOrMove(bool move);
    void DeleteOne();
    void DeleteAll();
    void Sort(int key);
    void CopyName(bool fullPath);
    // A panel over the found records, for the commands of the panels.
    std::unique_ptr<PANEL> FoundPanel(bool tagged);

    // ---- Replacing (finder_replace.cpp).
    void MultiFileSearchReplace();
    bool SingleFileSearchReplace(const Westring& path, const Westring& replacement, int& count);

    PANEL& panel_;
    std::unique_ptr<Dialog> dialog_;
    int stringField_ = -1;
    int listBox_ = -1;
    int statusLine_ = 0;
    int current_ = 0;
    int toldCount_ = 0;
    std::atomic<bool> follow_{false};

    MutexSem listLock_;
    EventSem indicatorStop_;
    EventSem scanEnded_;
    ThreadHandle scanThread_;
    std::atomic<bool> abort_{false};
    FileScanOptions options_;
    std::unique_ptr<FileScan> scan_;

    // The dialog's fields.
    Westring mask_;
    Westring text_;
    Westring codePage_;
    char rootSearch_ = 0, recurse_ = 0, caseSensitive_ = 0, wholeWord_ = 0;
    int savedSaver_ = 0;
};

// Alt-F7: File Find from the panel's directory; reopen shows the previous
// results when there are any.
void findfile(PANEL& panel, bool reopen);
