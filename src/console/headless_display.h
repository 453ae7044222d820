// HeadlessDisplay: a Display without a window, for tests of the console and
// of every layer above it.  It keeps a painted image of the grid (cells and
// cursor as last drawn), checks after each paint batch that the image shows
// what the model holds, records title, icons, clipboard and beeps, and
// injects input the way GDK delivers it: keys as key value + modifier state
// (from before the key) + hardware key code, committed text, clicks, drags
// and the wheel in cell coordinates.  Its clock is a ManualClock: time
// moves only through AdvanceClock, so tests never sleep.
//
// A screen test of a higher layer:
//
//     HeadlessDisplay display;
//     CConsole con(display);
//     console = &con;                        // the global the program uses
//     std::thread program([] { RunTheLogicUnderTest(); });  // reads getkey()
//     ASSERT_TRUE(display.WaitIdle());       // blocked on an empty queue
//     display.Key(xk::F1 + 4);               // F5
//     display.Type(L"abc");                  // typed characters
//     ASSERT_TRUE(display.WaitIdle());
//     EXPECT_EQ(display.RowText(23), L"...");
//     EXPECT_EQ(display.AttrAt(0, 23), 0x1E);
//     display.Key(xk::Escape);               // make the logic return
//     program.join();
//     EXPECT_EQ(display.CheckImage(), "");   // every batch matched the model
//     console = nullptr;
//
// Logic that reads with a time-out can also be driven synchronously from
// the test thread: inject first, then call it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/display.h"
#include "console/keysyms.h"
#include "console/screen_limits.h"

namespace qv {
class HeadlessDisplay : public Display {
public:
    // Fixed cell size: a cursor of type 15 is 15 * 17 / 100 = 2 pixels.
    static constexpr int CellWidth = 9;
    static constexpr int CellHeight = 17;
    // Presses of one button on one cell closer than this are a double click.
    static constexpr int DoubleClickMs = 250;

    HeadlessDisplay() = default;
    ~HeadlessDisplay() override;

    // ---- Display.
    void Lock() override;
    void Unlock() override;
    Clock& GetClock() override { return clock_; }
    void Start(CConsole& console) override;
    void Stop() override;
    CellMetrics MeasureFont(const std::string& family, int points) override;
    PixelSize ScreenSize() override;
    bool Resize(int cols, int rows, CellMetrics cell, const std::string& family, int points) override;
    void SetPalette(const Rgb16 (&palette)[16]) override;
    void DrawRow(int x, int y, const ScreenCell* cells, int count, const CursorMark* cursor) override;
    void ScrollPixels(int x, int y, int w, int h, int n) override;
    void BatchPainted() override;
    void SetTitle(const std::string& utf8) override;
    void SetIcons(const std::vector<std::string>& files) override;
    void Beep() override;
    void SetClipboard(const std::string& utf8) override;
    void RequestClipboard(std::function<void(const char* utf8)> done) override;

    // ---- The window system.  The screen is as large as a window can be
    // unless a test says otherwise; surfaces of any size are given unless
    // a test sets a largest one (in pixels; 0: no limit).
    void SetScreenSize(PixelSize size);
    void SetSurfaceLimit(std::int64_t pixels);

    // ---- The painted image (read it while the program thread is idle).
    int Cols() const;
    int Rows() const;
    ScreenCell PaintedCell(int x, int y) const;
    // The characters of row y as painted.
    std::wstring RowText(int y) const;
    // w characters from (x, y).
    std::wstring Text(int x, int y, int w) const;
    int AttrAt(int x, int y) const;
    // The attributes of row y, two hex digits a cell.
    std::string RowAttrs(int y) const;
    // The cursor as last painted, if it shows anywhere.
    bool PaintedCursor(int& x, int& y, CursorMark& mark) const;

    // ---- Checks and counters.
    // Empty when every paint batch so far left an image equal to the model;
    // otherwise the first mismatches found.
    std::string CheckImage() const;
    int RowsDrawn() const;       // DrawRow calls
    int BatchesPainted() const;  // paint batches
    void ResetCounters();

    // ---- Recorders.
    std::string Title() const;  // UTF-8
    Rgb16 PaletteEntry(int colour) const;
    std::vector<std::string> Icons() const;
    int Beeps() const;
    std::string Clipboard() const;  // what the program placed, UTF-8
    // What the clipboard offers to GetClipText: text, nothing (std::nullopt:
    // answered at once with no text) or, with SetClipboardSilent, no answer
    // at all (GetClipText runs into its time-out).
    void OfferClipboard(std::optional<std::string> utf8);
    void SetClipboardSilent(bool silent);
    bool ClipboardRequestPending() const;
    // Answers a request left pending by a silent clipboard; false if none.
    bool AnswerPendingClipboardRequest(const char* utf8);

    // ---- Input, as GDK delivers it (display lock taken inside).
    // state is the modifier state before the key, as GDK reports it.
    // A key without a code goes to a simple input method that commits the
    // key's character (KeyvalToChar) unless Ctrl or Alt is held.
    void PressKey(unsigned keyval, unsigned state = 0, unsigned keycode = 0);
    void ReleaseKey(unsigned keyval, unsigned state = 0, unsigned keycode = 0);
    // Press and release.
    void Key(unsigned keyval, unsigned state = 0, unsigned keycode = 0);
    // Text committed by the input method.
    void Type(const std::wstring& text);
    // Mouse in cells.  button: 1 left, 2 middle, 3 right (toolkit numbering).
    // A press on the same cell with the same button within DoubleClickMs of
    // the previous press comes as press + double click, as GDK sends it.
    void Press(int x, int y, int button = 1, unsigned state = 0);
    void Release(int x, int y, int button = 1, unsigned state = 0);
    void Click(int x, int y, int button = 1, unsigned state = 0);
    // Pointer motion with a button held (1 left, 3 right, 0 none).
    void Motion(int x, int y, int button = 1, unsigned state = 0);
    void Wheel(int x, int y, int direction, unsigned state = 0);
    void CloseWindow();

    // ---- Time.
    // Moves the clock on in 100 ms steps, giving the cursor blink one tick
    // per step and waking waiters whose time-out passed.
    void AdvanceClock(int ms);
    ManualClock& Time() { return clock_; }

    // True once the program thread is blocked waiting on an empty queue;
    // false when that does not happen within 20 s of real time (hung test).
    bool WaitIdle();

private:
    struct PaintedCellImage {
        ScreenCell cell = BlankCell;
        bool cursor = false;
        CursorMark mark{0, 0, false};
    };
    PaintedCellImage& At(int x, int y) { return image_[static_cast<std::size_t>(y) * cols_ + x]; }
    const PaintedCellImage& At(int x, int y) const { return image_[static_cast<std::size_t>(y) * cols_ + x]; }
    void CheckOwner() const;
    void CompareWithModel();

    ManualClock clock_;
    CConsole* console_ = nullptr;

    std::mutex lock_;
    std::atomic<std::thread::id> owner_{};
    mutable std::mutex state_mutex_;  // guards what the test reads from other threads

    PixelSize screen_{MaxWindowSide, MaxWindowSide};
    std::int64_t surface_limit_ = 0;
    int cols_ = 0, rows_ = 0;
    std::vector<PaintedCellImage> image_;
    int rows_drawn_ = 0;
    int batches_ = 0;
    std::string mismatch_;

    Rgb16 palette_[16] = {};
    std::string title_;
    std::vector<std::string> icons_;
    int beeps_ = 0;
    std::string clipboard_;
    std::optional<std::string> offer_;
    bool silent_clipboard_ = false;
    std::function<void(const char*)> pending_request_;

    // Double-click detection.
    int last_press_button_ = 0;
    int last_press_x_ = -1, last_press_y_ = -1;
    Clock::time_point last_press_time_{};
    bool last_press_was_double_ = false;
};
}  // namespace qv
