// The File Find dialog: its layout, the loop and the jump to a found file.
#include "search/file_finder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "fileops/file_globals.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/read_panel.h"
#include "search/found_line.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/help.h"
#include "tui/help_pages.h"
#include "tui/listbox.h"
#include "tui/msgbox.h"
#include "viewer/view_codepage.h"

using qv::DialogEscape;
using qv::MessagesColour;
using qv::MutexLock;
using qv::NoFieldHistory;
using qv::repaint_panel;

namespace {

// History slots given to the mask and text fields.
constexpr int MaskHistory = 2;
constexpr int TextHistory = 3;
// Results of the Find and GoTo buttons; the list box is handed GoToCode as well.
constexpr int FindCode = 'f';
constexpr int GoToCode = 'g';

// The keys that end the dialog for the list commands.
constexpr int ExitKeys[] = {kbAltF3,  kbAltF4,  kbF5,     kbF6,     kbF8,    kbDel,        kbShiftF8,
                            kbCtrlF3, kbCtrlF4, kbCtrlF5, kbCtrlF6, kbCtrlR, kbCtrlShiftF, kbCtrlShiftJ};

}  // namespace

FFEntryStore FileFinder::files;
int FileFinder::currfile = 0;
Westring FileFinder::search;
Westring FileFinder::containing;

// The found list, drawn by make_found; it reads the records under the list
// lock, since the scan may be appending.
class FileFinder::EntryListBox : public ListBoxBase {
public:
    // The box starts with the list's length now; later growth reaches it through UpdateListBox.
    EntryListBox(FileFinder& finder, Dialog& dialog, int x, int y, int width, int height)
        : ListBoxBase(dialog, x, y, width, height, FileFinder::files.Count(), finder.current_, GoToCode),
          finder_(finder) {}

    void DrawLine(int row, int item, int colour) override {
        MutexLock lock(finder_.listLock_);
        // An item outside the count the box knows is drawn as a blank row.
        const entry* e = item >= 0 && item < count_ ? FileFinder::files[item] : nullptr;
        DrawText(row, e ? make_found(*e, console->Cols()) : Westring(), colour);
    }

private:
    FileFinder& finder_;
};

// config.Saver is copied here and put back by the destructor.
FileFinder::FileFinder(PANEL& panel, bool reopen) : panel_(panel), savedSaver_(config.Saver) {
    // The event starts triggered, the state in which Searching reports no running scan.
    scanEnded_.Trigger();
    // An empty last mask falls back to "*"; text_ keeps the last searched text.
    mask_ = search.empty() ? Westring(L"*") : search;
    text_ = containing;
    // The code-page field is left empty unless the viewer has a code page, which is shown in
    // decimal.
    if (viewCP != 0)
        codePage_ = Westring(std::to_string(viewCP).c_str());
    rootSearch_ = config.FFRootSearch;
    recurse_ = config.FFRecurse;
    caseSensitive_ = config.FFCase;
    wholeWord_ = config.FFWholeWord;
    Build(reopen);
}

FileFinder::~FileFinder() {
    // The search is stopped before the dialog is destroyed, because the scan and indicator threads
    // draw into the dialog.
    AbortSearch();
    dialog_.reset();
    config.Saver = savedSaver_;
}

void FileFinder::Build(bool reopen) {
    const int cols = console->Cols(), rows = console->Rows();
    // The dialog spans the screen less 4 columns and 3 rows; an 80x25 console gives 76x22.
    dialog_ = std::make_unique<Dialog>(-1, 2, cols - 4, 2 + rows - 4 - 1, config.Colours[MessagesColour]);
    Dialog& d = *dialog_;
    const int h = d.InnerHeight(), w = d.InnerWidth();
    // The layout counts up from the bottom: buttons on row h - 1, fields on h - 8..h - 4, the
    // status line on h - 11, and the list on rows 0..h - 12.
    statusLine_ = h - 11;
    d.AddStaticText(-1, -1, L" File Find ");
    d.AddStaticText(1, h - 8, L"File(s) to find:");
    stringField_ = d.AddStringField(1, h - 7, 1, mask_, 34, -1, MaskHistory);
    d.AddCheckBox(1, h - 5, 1, rootSearch_, L"Start at _Root", true);
    d.AddCheckBox(1, h - 4, 0, recurse_, L"_Scan subdirectories", true);
    // This width makes the CP label and field end exactly at the inner edge. With w 74 the text
    // field is 26 wide, and the CP field takes columns 69 to 73.
    const int textWidth = std::min(34, w - 48);
    d.AddStaticText(39, h - 8, L"Containing:");
    const int textField = d.AddStringField(39, h - 7, 1, text_, textWidth, -1, TextHistory);
    d.AddStaticText(39 + textWidth + 1, h - 7, L"CP");
    const int cpField = d.AddStringField(39 + textWidth + 4, h - 7, 1, codePage_, 5, 5, NoFieldHistory);
    d.AddCheckBox(39, h - 5, 1, caseSensitive_, L"_Case sensitive", true);
    d.AddCheckBox(39, h - 4, 0, wholeWord_, L"_Whole Word", true);
    d.AddPushButton(7, h - 1, 1, FindCode, L"_Find");
    d.AddPushButton(17, h - 1, 0, DialogEscape, L"Cancel");
    d.AddPushButton(29, h - 1, 0, kbF1, L"Help");
    d.AddPushButton(39, h - 1, 0, GoToCode, L"_GoTo");
    d.AddPushButton(49, h - 1, 0, kbF3, L"View");
    d.AddPushButton(59, h - 1, 0, kbF4, L"Edit");
    for (int key : ExitKeys)
        d.AddExitKey(key);
    // These keys also belong to buttons; as exit keys they end Process with the same result.
    d.AddExitKey(kbF1);
    d.AddExitKey(kbF3);
    d.AddExitKey(kbF4);
    listBox_ = d.AddElement(std::make_unique<EntryListBox>(*this, d, 0, 0, w, h - 11), 1);
    // The fields carry the letters of their labels.
    std::vector<char> letters(std::size_t(d.Count()), 0);
    for (int i = 0; i < d.Count(); ++i)
        letters[std::size_t(i)] = char(d.Accelerator(i));
    letters[std::size_t(stringField_)] = 'i';
    letters[std::size_t(textField)] = 't';
    letters[std::size_t(cpField)] = 'p';
    d.SetAccelerators(letters.data(), d.Count());

    current_ = 0;
    if (reopen && files.Count() > 0) {
        // The saved item is clamped to the list as it is now; a currfile of 12 over 10 files gives
        // 9.
        current_ = std::clamp(currfile, 0, files.Count() - 1);
        d.ChangeFocus(listBox_);
    } else {
        d.ChangeFocus(stringField_);
    }
    // toldCount_ records the length the list box already knows.
    toldCount_ = files.Count();
}

void FileFinder::Process() {
    RaisePriority();
    bool more = true;
    while (more) {
        ResetFileGlobals();
        // The result is cleared before each run of the dialog so that a stale result is not read
        // again.
        dialog_->SetResult(0);
        more = Dispatch(dialog_->Process());
    }
    LowerPriority();
    // The search ends before the dialog goes; the GoTo result is read from the dialog before it is
    // destroyed.
    AbortSearch();
    const bool go = dialog_->Result() == GoToCode;
    dialog_.reset();
    // With an empty list, currfile is left as it was, and GoTo is never called, since it indexes
    // files.
    if (files.Count() > 0)
        currfile = std::clamp(current_, 0, files.Count() - 1);
    if (go && files.Count() > 0)
        GoTo();
}

bool FileFinder::Dispatch(int result) {
    switch (result) {
    case DialogEscape:
        // Esc first stops a running search and keeps the dialog open; a second Esc leaves.
        if (!Searching())
            return false;
        AbortSearch();
        return true;
    case FindCode:
        StartSearch();
        return true;
    case GoToCode:
        // The jump itself happens in Process, after the dialog is gone.
        return false;
    case kbF1: {
        // Help runs a nested dialog, so the screen lock is held around it.
        MutexLock screen(dialog_->LockSem());
        help(HelpFindFile);
        return true;
    }
    case kbF3:
    case kbAltF3:
    case kbF4:
    case kbAltF4:
        ViewOrEdit(result);
        return true;
    case kbF5:
    case kbF6:
        CopyOrMove(result == kbF6);
        return true;
    case kbF8:
        DeleteOne();
        return true;
    case kbShiftF8:
        DeleteAll();
        return true;
    case kbDel:
        if (files.Count() > 0)
            RemoveItem(current_, true);
        return true;
    case kbCtrlF3:
    case kbCtrlF4:
    case kbCtrlF5:
    case kbCtrlF6:
        Sort(result);
        return true;
    case kbCtrlR:
        // Replace acts only with no search running, a non-empty list and a last searched text;
        // otherwise the key does nothing.
        if (!Searching() && files.Count() > 0 && !containing.empty())
            MultiFileSearchReplace();
        return true;
    case kbCtrlShiftF:
    case kbCtrlShiftJ:
        CopyName(result == kbCtrlShiftF);
        return true;
    default:
        return true;
    }
}

void FileFinder::GoTo() {
    const Westring path(files[currfile]->name());
    Westring directory = path.path();
    // When path() yields an empty directory part, the root is used.
    if (directory.empty())
        directory = L"/";
    panel_.path = directory;
    // The panel is re-read in the new directory first, so that goto_fname can find the name among
    // its entries.
    change_dir(panel_.side(), Westring());
    goto_fname(&panel_, path.filename().c_str());
    if (panel_.visible)
        repaint_panel(panel_);
}

void findfile(PANEL& panel, bool reopen) {
    // On return the finder's destructor stops any search and restores config.Saver.
    FileFinder finder(panel, reopen);
    finder.Process();
}
