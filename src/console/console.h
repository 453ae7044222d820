// CConsole: the text screen every part of the program draws on.  It owns
// the cell buffer, the cursor, the mouse text selection and the event queue,
// and shows them through a Display (the GTK window, or a headless one in
// tests).  Above the console everything is written as if for a character
// terminal: rectangles of cells out, one event at a time in (events.h).
//
// Threads.  The program thread and helper threads that draw (progress
// windows) call the cell operations; a cell mutex is held inside one
// operation only, and every change is painted before the operation returns
// unless a BeginPaint/EndPaint batch is open, in which case the last EndPaint
// paints the whole batch once.  The display's thread calls the input entry
// points (On...) with the display lock held.  Lock order: display lock, cell
// mutex, event-queue mutex.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/screencell.h"
#include "core/westring.h"

class CAnsiTerminalEmulator;

namespace qv {
// Where keys go instead of the event queue while a child program runs in
// the terminal emulator.  Called in the display's thread, display lock held.
class TerminalKeySink {
public:
    virtual ~TerminalKeySink() = default;
    virtual void Key(int code) = 0;
};
}  // namespace qv

class CConsole {
public:
    // A rectangle of cells by inclusive corners.
    struct Rect {
        int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        bool Includes(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
        bool Empty() const { return x2 < x1 || y2 < y1; }
    };

    // One queued input event.
    struct TEvent {
        enum EType : std::int32_t {
            Key = 0,
            ButtonPress = 1,
            ButtonRelease = 2,
            Motion = 3,
            DoubleClick = 4,
            Wheel = 5
        };
        EType type = Key;
        // Key: the key code.  Buttons: 1 left, 2 right, 3 other.  Motion: 1
        // left held, 2 right held, 0 none.  Wheel: +1 up, -1 down.
        int key = 0;
        // Keys: the full modifier state after the key; pointer events:
        // ShiftMask, ControlMask and AltMask only.
        unsigned state = 0;
        unsigned keycode = 0;  // hardware key code of a key event
        int x = 0, y = 0;      // the cell under the pointer, inside the grid
    };

    static constexpr int DefaultCols = 80;
    static constexpr int DefaultRows = 25;
    static constexpr int DefaultFontSize = 12;
    static constexpr const char* DefaultFontFamily = "DejaVu Sans Mono";
    static constexpr int DefaultCodePage = 850;
    // Longest wait for the clipboard owner to answer.
    static constexpr int ClipboardTimeoutMs = 2000;

    // Sets up 80 x 25 cells in DejaVu Sans Mono 12, title "QV/L", and starts
    // the display.  `display` must outlive the console.
    explicit CConsole(qv::Display& display);
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // ---- Cells.  x is the column, y the row, both from 0; everything is
    // clipped to the grid.

    // Text from (x, y) rightwards, stopping at the row end or the text end.
    // Characters 1-31 and 127-159 are stored as their glyphs
    // (MapControlChar).  Only cells that change are stored and repainted.
    void PutStringAt(int x, int y, const char* text, int attr);  // console code page
    void PutStringAt(int x, int y, const wchar_t* text, int attr);
    void PutStringAt(int x, int y, const Westring& text, int attr) { PutStringAt(x, y, text.c_str(), attr); }
    void PutStringAt(int x, int y, const ScreenCell* cells);  // 0-terminated, own attributes
    void PutStringAt(int x, int y, const CellString& cells) { PutStringAt(x, y, cells.data()); }
    // n cells with their own attributes (0 cells included).
    void PutCells(int x, int y, const ScreenCell* cells, int n);
    void FillCell(int x, int y, int count, ScreenCell cell);
    void FillAttr(int x, int y, int count, int attr);
    // w x h cells row by row in a new array the caller delete[]s (null when
    // w or h <= 0); cells outside the grid read as blanks.
    ScreenCell* GetRect(int x, int y, int w, int h);
    // Empties s and appends the h rows of w cells.
    void GetRect(CellString& s, int x, int y, int w, int h);
    void PutRect(int x, int y, int w, int h, const ScreenCell* cells);
    void Clear(int x, int y, int w, int h, int attr);
    // Moves the rows of the rectangle up (down) by n inside it and blanks
    // the n freed rows in attr.  n <= 0 does nothing; n >= h clears.
    void ScrollUp(int x, int y, int w, int h, int n, int attr);
    void ScrollDown(int x, int y, int w, int h, int n, int attr);
    // A batch of changes painted once, by the outermost EndPaint.
    void BeginPaint();
    void EndPaint();

    // ---- Cursor.  Type = bar height in percent of the cell (0 hides it,
    // 15 is the ordinary cursor).  A position outside the grid hides it.
    void SetCursorPos(int x, int y);
    void GetCursorPos(int& x, int& y) const;
    void SetCursorType(int percent);
    int GetCursorType() const { return cursor_type_.load(); }

    // ---- Size and font.  SetSize keeps the grid within ClampGrid's limits
    // for the display's screen; an empty family or a size of 0 keeps the
    // current one.  The screen is blank afterwards until the caller
    // repaints.  False when the display refused the window: the console is
    // 80 x 25 then.
    void GetSize(int& cols, int& rows) const;
    int Cols() const;
    int Rows() const;
    bool SetSize(int cols, int rows, const char* font_family = "", int font_size = 0);
    qv::CellMetrics GetCellMetrics() const;
    // The font the cells are drawn in.
    std::string FontFamily() const;
    int FontSize() const;

    // ---- Window.
    // Control characters show in the title as on the screen (MapControlChar).
    void SetTitle(const wchar_t* title);
    void SetTitle(const Westring& title) { SetTitle(title.c_str()); }
    void SetTitle(const char* title);  // console code page
    // The title last set (program thread), so that whoever borrows the
    // title can put it back.
    const std::wstring& Title() const { return title_; }
    void SetIcon(const char* file);
    void SetIcons(const std::vector<std::string>& files);
    void Beep();

    // ---- Clipboard (the CLIPBOARD selection).
    void PutClipText(const char* text);  // console code page
    void PutClipText(const wchar_t* text);
    void PutClipText(const Westring& text) { PutClipText(text.c_str()); }
    // For callers that already hold the display lock.
    void PutClipTextNoLock(const wchar_t* text);
    // Waits for the clipboard text (at most ClipboardTimeoutMs); false when
    // none arrived.  Never runs the toolkit's loop in the calling thread.
    bool GetClipText(Westring& text);

    // ---- Mouse text selection.  Outside the zone the mouse is ordinary
    // input; w or h <= 0 makes the zone empty (no selection starts).
    void SetSelectionZone(int x, int y, int w, int h);
    void SetSelectionZone(const Rect& zone);
    void GetSelectionZone(Rect& zone) const;
    // The text of the shown selection: the characters of each row, trailing
    // blanks removed, each row followed by "\n" when more than one row is
    // selected.  Display lock held.
    Westring SelectionText() const;
    // Copies the shown selection to the clipboard.  Display lock held.
    void CopySelection();

    // ---- Code page of 8-bit text (0 is ignored).
    void SetCodePage(int cp);
    int GetCodePage() const { return codepage_.load(); }

    // The Break key: break_status 1 becomes 2.
    void BreakHandler();

    // ---- Event queue (program thread).
    // Takes the first event into ev; waits up to timeout_ms (< 0: for ever)
    // for one.  Before it blocks on an empty queue it writes the screen
    // dump when one is configured.
    bool GetEvent(TEvent& ev, int timeout_ms);
    int GetEventQueueLen();
    // Appends an event (any thread that does not hold the cell mutex).
    void AddEvent(const TEvent& ev);
    // Takes the first queued press of key out of the queue, leaving every
    // other event where it is; false when none is queued.  Never waits.
    bool TakeKey(int key);
    // The clock the queue's waits run on (the display's; tests move it).
    Clock& GetClock() { return clock_; }

    // ---- Input entry points: the display's thread, display lock held.
    // A key press or release in the toolkit's terms (state from before the
    // event).  Returns false when the key has no code and should go to the
    // input method.
    bool OnKey(unsigned keyval, unsigned state, unsigned keycode, bool release);
    // Text committed by the input method.
    void OnText(const wchar_t* text);
    // type: ButtonPress, DoubleClick or ButtonRelease; button in the
    // toolkit's numbering (1 left, 3 right); pointer position in pixels.
    void OnButton(TEvent::EType type, int button, unsigned state, double px, double py);
    // held: 1 left button, 2 right button, 0 none.
    void OnMotion(int held, unsigned state, double px, double py);
    void OnScroll(int direction, unsigned state, double px, double py);
    // The window's close button: F10, so the program quits its usual way.
    void OnClose();

    // One 100 ms step of the cursor blink (no lock held).  Only the steps
    // into phase 0 and 5 show or hide the cursor, so a display may sleep
    // through the others and make up for them when it wakes.
    void FlashTick();
    int FlashPhase() const { return flash_phase_.load(); }
    // The steps from now to the next one that shows or hides the cursor
    // (1 to 5).
    int FlashStepsUntilChange() const;

    // ---- Output of child programs.  SetPty attaches a new terminal
    // emulator for the master side of a pseudo-terminal (replacing any
    // other): from then on Write interprets escape sequences and keys go to
    // the descriptor.  EndPty detaches and destroys it (leaving the
    // alternate screen, which restores the screen); only after EndPty may
    // the caller close the descriptor.  Program thread.
    void SetPty(int fd);
    void EndPty();
    CAnsiTerminalEmulator* Terminal() const { return emulator_.get(); }
    // Text (UTF-8, NUL bytes included) through the attached emulator, or
    // else as a teletype writes it: TAB, CR, BS and LF move the cursor,
    // other control characters are dropped, text wraps at the row end and
    // the screen scrolls at the bottom, the top row going to ScrollBack.
    void Write(const char* data, std::size_t n);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // The colours of the teletype path, and of the emulator's SGR 0.
    void SetAttr(int attr) { tty_attr_ = attr & 0xFF; }
    int GetAttr() const { return tty_attr_.load(); }

    // ---- Terminal emulator seam: while a sink is attached, keys go to it
    // instead of the queue.  Display lock held.
    void AttachTerminal(qv::TerminalKeySink* sink) { terminal_ = sink; }
    qv::TerminalKeySink* AttachedTerminal() const { return terminal_; }

    // ---- Screen dump (end-to-end tests): the file written each time the
    // program thread blocks on an empty queue; empty path: none.  The
    // constructor takes it from QV_SCREEN_DUMP.
    void SetScreenDumpPath(const std::string& path) { dump_path_ = path; }
    // The dump text now.
    std::string ScreenDumpText();

    // ---- Tests.
    // Blocks until the reader is waiting on an empty queue; false when that
    // does not happen within timeout_ms of real time (a hung test).
    bool WaitUntilReaderBlocked(int timeout_ms);
    // When the blocked reader's wait times out; Clock::Never() when it
    // waits for input alone.
    std::chrono::steady_clock::time_point ReaderDeadline();
    // The cell as stored.
    ScreenCell CellAt(int x, int y) const;
    // What the screen must show, taken under one lock: every cell as drawn
    // (DisplayChar, selection), the cells changed but not painted yet, and
    // the cursor.  Display lock held.
    struct Image {
        int cols = 0, rows = 0;
        std::vector<ScreenCell> cells;  // row by row
        Rect pending;                   // may be empty
        bool cursor_shown = false;
        int cursor_x = 0, cursor_y = 0;
        qv::CursorMark cursor{0, 0, false};
    };
    Image ExpectedImage() const;
    bool SelectionShown() const { return selection_shown_; }
    Rect Selection() const { return selection_; }

private:
    struct Pending {  // exclusive right and bottom; x1 < 0 means empty
        int x1 = -1, y1 = 0, x2 = 0, y2 = 0;
        bool empty() const { return x1 < 0; }
    };

    // False when the display refused the size (the grid is 80 x 25 then).
    bool AllocateScreen();
    void InitPalette();
    ScreenCell* Row(int y) { return cells_.data() + static_cast<std::size_t>(y) * cols_; }
    const ScreenCell* Row(int y) const { return cells_.data() + static_cast<std::size_t>(y) * cols_; }
    // Clips the rectangle to the grid; false when nothing is left.
    bool ClipRect(int& x, int& y, int& w, int& h) const;

    // Cell mutex held: marks the cells changed.
    void Invalidate(int x, int y, int w, int h);
    // Paints what is pending unless a batch is open (no lock held).
    void Flush();
    // Display lock and cell mutex held.
    void PaintPendingLocked();
    void PaintRectLocked(int x, int y, int w, int h, bool suppress_cursor = false);
    void PaintCursorCellLocked(bool suppress_cursor = false);
    bool CursorShownLocked() const;
    qv::CursorMark CursorMarkFor(int attr) const;
    void WriteCells(int x, int y, const ScreenCell* src, int n, bool map_controls, bool always);
    void Scroll(int x, int y, int w, int h, int n, int attr, bool up);
    bool ScrollLocked(int x, int y, int w, int h, int n, int attr, bool up);

    // Selection, display lock held.
    void HideSelectionLocked();
    void PaintSelectionAreaLocked(const Rect& r);
    bool MouseCell(double px, double py, int& x, int& y) const;
    void RestartBlinkLocked();
    void QueueOrSend(const TEvent& ev);
    unsigned TrackModifiers(unsigned keyval, unsigned state, unsigned keycode, bool release);

    void MaybeWriteScreenDump();
    void WriteTeletype(const char* data, std::size_t n);

    qv::Display& display_;
    Clock& clock_;

    // Guarded by the cell mutex.
    mutable std::mutex cell_mutex_;
    int cols_ = DefaultCols;
    int rows_ = DefaultRows;
    std::vector<ScreenCell> cells_;
    int paint_depth_ = 0;
    Pending pending_;

    // Guarded by the display lock.
    std::string font_family_ = DefaultFontFamily;
    int font_size_ = DefaultFontSize;
    qv::CellMetrics cell_{1, 1};
    bool surface_ = false;  // the display has a surface to paint on
    qv::Rgb16 palette_[16];
    Rect zone_;
    bool selection_shown_ = false;
    bool selecting_ = false;
    Rect selection_;
    bool follow_left_ = false;
    bool follow_top_ = false;
    qv::TerminalKeySink* terminal_ = nullptr;
    std::map<unsigned, unsigned> held_modifiers_;  // hardware key code -> modifier bit

    std::atomic<int> cursor_x_{0};
    std::atomic<int> cursor_y_{0};
    std::atomic<int> cursor_type_{0};
    std::atomic<int> flash_phase_{0};
    std::atomic<int> codepage_{DefaultCodePage};
    std::atomic<int> tty_attr_{qv::DefaultCellAttr};
    std::wstring title_;  // program thread only
    // Program thread only; terminal_ points to it while it is attached.
    std::unique_ptr<CAnsiTerminalEmulator> emulator_;
    // Bumped on every change of what the screen dump shows.
    std::atomic<std::uint64_t> screen_version_{1};

    // The event queue.
    std::mutex queue_mutex_;
    std::condition_variable queue_cv_;
    std::condition_variable idle_cv_;
    std::deque<TEvent> queue_;
    bool reader_blocked_ = false;
    std::chrono::steady_clock::time_point reader_deadline_{};

    // The answer to the latest clipboard request.
    std::mutex clip_mutex_;
    std::condition_variable clip_cv_;
    std::uint64_t clip_generation_ = 0;
    bool clip_answered_ = false;
    bool clip_ok_ = false;
    std::string clip_text_;

    std::string dump_path_;
    std::uint64_t dumped_version_ = 0;
};

// The one console of the program.
extern CConsole* console;

// 0 normally; a long operation sets it to 1 while it can be interrupted, and
// the Break key turns 1 into 2.
extern std::atomic<int> break_status;
