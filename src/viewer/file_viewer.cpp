// The viewer's life: opening, the key loop and its table, and what it
// remembers about the file when it closes.
#include "viewer/file_viewer.h"

#include <cerrno>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/oserror.h"
#include "core/pathresolve.h"
#include "panels/upper_layers.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/help.h"
#include "tui/help_pages.h"
#include "tui/keybar.h"
#include "tui/msgbox.h"
#include "tui/win.h"
#include "viewer/file_status.h"
#include "viewer/syntax_highlighter.h"
#include "viewer/view_codepage.h"

using qv::ErrorsColour;
using qv::FileViewerColour;
using qv::KeyBarItems;
using qv::upper_layers;

namespace {

// The cursor type set on each turn of the key loop, so no console cursor shows over the text.
constexpr int CursorHidden = 0;

// Keeps the clock off while the viewer runs and puts the setting back.
class ClockPause {
public:
    // The setting is read before it is switched off, so the destructor puts back the user's choice
    // rather than false.
    ClockPause() : was_on_(config.Clock) {
        hide_clock();
        config.Clock = false;
    }
    // This runs when View returns, after the viewer window has been destroyed, so the clock comes
    // back over the restored screen.
    ~ClockPause() {
        config.Clock = was_on_;
        init_clock();
    }
    ClockPause(const ClockPause&) = delete;
    ClockPause& operator=(const ClockPause&) = delete;

private:
    bool was_on_;
};

}  // namespace

// The key is passed on to the action, so a shared action such as SearchKey can tell which key
// called it.
struct CFileViewer::KeyAction {
    int key;
    void (*act)(CFileViewer& viewer, int key);
};

// HandleKey runs only the first entry that matches. Keys settled in its switch (Esc, F3, F10,
// Alt-Up, Alt-Down and mouse) never reach this table.
const CFileViewer::KeyAction CFileViewer::key_actions[] = {
    {kbF2, [](CFileViewer& v, int) { v.ToggleWrap(); }},
    {kbF4, [](CFileViewer& v, int) { v.ToggleHex(); }},
    {kbF7, [](CFileViewer& v, int k) { v.SearchKey(k); }},
    {'/', [](CFileViewer& v, int k) { v.SearchKey(k); }},
    {'?', [](CFileViewer& v, int k) { v.SearchKey(k); }},
    {kbShiftF7, [](CFileViewer& v, int k) { v.SearchKey(k); }},
    {kbAltF7, [](CFileViewer& v, int k) { v.SearchKey(k); }},
    {kbF8, [](CFileViewer& v, int) { v.Home(); }},
    {kbHome, [](CFileViewer& v, int) { v.Home(); }},
    {kbCtrlPgUp, [](CFileViewer& v, int) { v.Home(); }},
    {kbF9, [](CFileViewer& v, int) { v.End(); }},
    {kbEnd, [](CFileViewer& v, int) { v.End(); }},
    {kbCtrlPgDn, [](CFileViewer& v, int) { v.End(); }},
    {kbPgUp, [](CFileViewer& v, int) { v.PageUp(); }},
    {kbPgDn, [](CFileViewer& v, int) { v.PageDown(); }},
    {' ', [](CFileViewer& v, int) { v.PageDown(); }},
    {kbUp, [](CFileViewer& v, int) { v.ScrollUp(); }},
    {kbDown, [](CFileViewer& v, int) { v.ScrollDown(); }},
    {kbLeft, [](CFileViewer& v, int) { v.Sideways(-4, -1); }},
    {kbRight, [](CFileViewer& v, int) { v.Sideways(4, 1); }},
    {kbCtrlLeft, [](CFileViewer& v, int) { v.Sideways(-40, -40); }},
    {kbCtrlShiftLeft, [](CFileViewer& v, int) { v.Sideways(-40, -40); }},
    {kbCtrlDigit | 4, [](CFileViewer& v, int) { v.Sideways(-40, -40); }},
    {kbCtrlShiftDigit | 4, [](CFileViewer& v, int) { v.Sideways(-40, -40); }},
    {kbCtrlRight, [](CFileViewer& v, int) { v.Sideways(40, 40); }},
    {kbCtrlShiftRight, [](CFileViewer& v, int) { v.Sideways(40, 40); }},
    {kbCtrlDigit | 6, [](CFileViewer& v, int) { v.Sideways(40, 40); }},
    {kbCtrlShiftDigit | 6, [](CFileViewer& v, int) { v.Sideways(40, 40); }},
    {kbCtrlL, [](CFileViewer& v, int) { v.showpage(); }},
    {kbAlt1, [](CFileViewer& v, int) { v.SetTabWidth(1); }},
    {kbAlt2, [](CFileViewer& v, int) { v.SetTabWidth(2); }},
    {kbAlt3, [](CFileViewer& v, int) { v.SetTabWidth(3); }},
    {kbAlt4, [](CFileViewer& v, int) { v.SetTabWidth(4); }},
    {kbAlt5, [](CFileViewer& v, int) { v.SetTabWidth(5); }},
    {kbAlt6, [](CFileViewer& v, int) { v.SetTabWidth(6); }},
    {kbAlt7, [](CFileViewer& v, int) { v.SetTabWidth(7); }},
    {kbAlt8, [](CFileViewer& v, int) { v.SetTabWidth(8); }},
    {kbAltE, [](CFileViewer& v, int) { v.SelectFormat(); }},
    {kbAltT, [](CFileViewer& v, int) { v.NextTranslation(); }},
    {kbAltC, [](CFileViewer& v, int) { v.EditTranslations(); }},
    {kbAltH, [](CFileViewer& v, int) { v.ToggleHighlighting(); }},
    {kbAltL, [](CFileViewer& v, int) { v.GotoLine(); }},
    {kbAltO, [](CFileViewer& v, int) { v.GotoOffset(); }},
    {kbAltF, [](CFileViewer& v, int) { v.FollowMode(); }},
    {kbAltF4, [](CFileViewer& v, int) { v.OpenEditor(); }},
    {kbShiftF4, [](CFileViewer& v, int) { v.OpenEditor(); }},
    {kbF1, [](CFileViewer&, int) { help(HelpViewer); }},
};

// The viewer starts with the syntax highlighter in the viewer's colour, and SetColouring can
// replace it before View is called.
CFileViewer::CFileViewer()
    : colouring(std::make_unique<SyntaxHighlighter>(config.Colours[FileViewerColour])) {}

CFileViewer::~CFileViewer() = default;

void CFileViewer::SetColouring(std::unique_ptr<LineColouring> c) { colouring = std::move(c); }

// View calls this first, so nothing from an earlier file carries over: not the search match, the
// long-line cache, follow mode or the exit flags.
void CFileViewer::ResetState() {
    foundPos = -1;
    topLine = topNext = 0;
    wrapOffset = 0;
    leftColumn = 0;
    hexMode = false;
    format = Undetermined;
    keepNul = false;
    longLineStart = longLineAskedFor = -1;
    quit = false;
    editAfter = false;
    exitKey = kbEsc;
    keyBarPress = -1;
    followNote.reset();
}

// The file layer opens regular files only: a FIFO or a device would hang
// the screen waiting for data that may never come.  A network file system
// that stopped answering can hang the open itself, so Esc gives it up.
bool CFileViewer::OpenFile(const Westring& path) {
    const int err = Open(path, StdFile::Read, 0, [] { return check_esc(); });
    // ECANCELED is what the Esc check produces. Any other nonzero value is an OS error code and is
    // shown with its message.
    if (err == ECANCELED) {
        ::error(L"The file did not open; waiting for it was given up", path);
        return false;
    }
    if (err != 0) {
        ::error(GetOSErrorMessage(err), path);
        return false;
    }
    return true;
}

// The file opens before anything is drawn, so a failed open returns Esc with the screen untouched.
int CFileViewer::View(const Westring& path, std::int64_t start) {
    ResetState();
    if (!OpenFile(path))
        return kbEsc;
    fileName = path;
    ClockPause clock;
    int cols = 0, screen_rows = 0;
    console->GetSize(cols, screen_rows);
    width = cols;
    // Two rows go to the heading and the key bar. A 25-row console, for example, gives 23 text
    // rows, screen rows 1 to 23.
    height = screen_rows - 2;
    window = std::make_unique<Win>(0, 0, cols - 1, screen_rows - 1, config.Colours[FileViewerColour]);
    // Origin row 1 puts text row 0 under the heading.
    window->SetOrigin(0, 1);
    colouring->LoadDef(path);
    // Stored syntax states belong to the previous file, so they are dropped before the first page
    // is coloured.
    stateStore.Reset();
    DrawKeyBar();

    // This is taken before ApplyStoredStatus can replace a negative start with the stored top, so
    // a stored position is not shown as a search match.
    const bool from_caller = start >= 0;
    int skip_lines = 0;
    ApplyStoredStatus(start, skip_lines);
    PlaceStart(start, from_caller, skip_lines);

    // The cursor is hidden and the heading redrawn before each wait, so the result of every action
    // is on screen.
    while (!quit) {
        console->SetCursorType(CursorHidden);
        view_heading();
        _MEVENT event;
        // With follow mode on, the wait is limited to FollowIntervalMs. A key of 0 is taken as no
        // key, and FollowStep then shows the end again.
        const int key = getkey(nullptr, &event, followNote ? FollowIntervalMs : -1);
        // Only 0 and Esc are diverted here. Other keys still work in follow mode, and Esc ends
        // follow mode instead of the viewer.
        if (followNote && (key == 0 || key == kbEsc)) {
            FollowStep(key);
            continue;
        }
        // HandleKey returns Esc for every key except Alt-Up and Alt-Down, so exitKey holds another
        // value only when the loop ends on one of those.
        exitKey = HandleKey(key, event);
    }
    // Windows nest, so the note, created last, goes before the main window. The file is closed
    // before the editor opens.
    followNote.reset();
    StoreStatus();
    stateStore.DestroyAll();
    window.reset();
    close();
    if (editAfter)
        upper_layers().edit_file(fileName, topLine);
    return exitKey;
}

void CFileViewer::ApplyStoredStatus(std::int64_t& start, int& skip_lines) {
    // The code page is set before the record is looked up, so a file with no record still gets
    // one: the viewer's own or the default text code page.
    codePage = viewCP ? viewCP : DefaultTextCodePage();
    HISTREC* record = fileStatusStore.Find(fileName);
    if (!record)
        return;
    // A caller's start takes priority. With no stored offset, the editor's line is used instead;
    // for example, viewTop -1 with editTopLine 40 makes PlaceStart skip 40 lines.
    if (start < 0) {
        start = record->viewTop;
        if (start < 0)
            skip_lines = record->editTopLine;
    }
    // FormatNotFixed leaves the format Undetermined, so it is detected again. Only a CodePage
    // format takes the stored code page.
    if (record->format != FormatNotFixed) {
        format = static_cast<EFileFormat>(record->format);
        if (format == CodePage)
            codePage = record->codePage;
    }
}

void CFileViewer::PlaceStart(std::int64_t start, bool from_caller, int skip_lines) {
    // A file that grew since it was opened may hold the offset already.
    if (start >= fileSize)
        HasByteAt(start);
    // A start that is still past the end after HasByteAt falls through to line skipping or the
    // file's start.
    if (start >= 0 && start < fileSize) {
        if (from_caller) {
            // A caller's offset may lie mid-line. The line that holds it becomes the top, and
            // show_found gets the distance into it; a start of 1000 in a line beginning at 960
            // gives 40.
            topLine = LineContaining(start);
            show_found(topLine, start - topLine, -1);
            return;
        }
        // A stored top was a line start: no need to look for one, which in
        // a file without line ends could mean reading gigabytes.
        topLine = start;
        showpage();
        return;
    }
    if (skip_lines > 0) {
        std::int64_t offset = 0, counted = 0;
        // If the count is broken off or runs past the end, topLine stays where ResetState put it.
        if (SkipLines(skip_lines, offset, counted) == SkipResult::Done)
            topLine = offset;
    }
    showpage();
}

void CFileViewer::StoreStatus() {
    // Get makes a record on the first visit. Only the viewer's fields are written, so editTopLine
    // and the editor's memory survive. From now on the stored offset is used in preference to
    // editTopLine.
    HISTREC& record = fileStatusStore.Get(fileName);
    record.viewTop = topLine;
    record.format = format;
    record.codePage = codePage;
}

int CFileViewer::HandleKey(int key, _MEVENT& event) {
    // Keys that end the viewer or need the mouse event are settled before the table is searched.
    switch (key) {
    case kbEsc:
    case kbF3:
    case kbF10:
        quit = true;
        return kbEsc;
    case kbAltUp:
    case kbAltDown:
        quit = true;
        return key;
    case kbMouse:
        Mouse(event);
        return kbEsc;
    default:
        break;
    }
    // A key with no entry matches nothing and is ignored.
    for (const KeyAction& action : key_actions) {
        if (action.key == key) {
            action.act(*this, key);
            break;
        }
    }
    return kbEsc;
}

void CFileViewer::DrawKeyBar() {
    // The follow-mode note lies over the key bar.
    if (followNote)
        followNote->hide(true);
    // The label for key 2 and the label for key 4 each name what that key would switch to, taken
    // from the state at the time the bar is drawn.
    const char* labels[KeyBarItems] = {"1Help",   Wrapping() ? "2UnWrap" : "2Wrap",
                                       "3",       hexMode ? "4ASCII" : "4Hex",
                                       "5",       "6",
                                       "7Search", "8Home",
                                       "9End",    "10Quit"};
    puts_bar(labels);
    if (followNote)
        followNote->hide(false);
}

// Follow mode: a note over the key bar, and the end of the file shown
// again whenever no key came for FollowIntervalMs.
void CFileViewer::FollowMode() {
    // A second Alt-F leaves the existing note in place.
    if (followNote)
        return;
    // The note is centred on the key bar row, height + 1. On an 80-column screen x is 24, so it
    // covers columns 24 to 55.
    const int note_width = 32;
    const int x = (width - note_width) / 2;
    const int y = height + 1;
    // There is no frame colour, so the note has no frame and no shadow, and its 30-character text
    // fits in 32 cells.
    followNote = std::make_unique<Win>(x, y, x + note_width - 1, y, config.Colours[ErrorsColour]);
    followNote->puts_at(0, 0, Westring(L"Follow Mode ON - ESC to cancel"));
}

void CFileViewer::FollowStep(int key) {
    // Esc closes only the note, and the key loop carries on with the viewer open.
    if (key == kbEsc) {
        followNote.reset();
        return;
    }
    End();
}

void CFileViewer::SetTabWidth(int tab_width) {
    // The shared setting is written, so the width stays after this viewer closes; the page is
    // redrawn at once.
    config.TabWidth = tab_width;
    showpage();
}

// The editor lies above the viewer; the layers above the panels reach it.
// It opens once the viewer has closed the file and its window.
void CFileViewer::OpenEditor() {
    // Only flags are set here. The loop ends, and View opens the editor after its teardown.
    editAfter = true;
    quit = true;
}

int view(const Westring& path, std::int64_t start) {
    CFileViewer viewer;
    return viewer.View(path, start);
}
