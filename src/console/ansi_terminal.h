// CAnsiTerminalEmulator: shows the output of a child program that runs in
// a pseudo-terminal on the console, as a terminal of the ANSI / VT100
// family would (control characters, ESC and CSI sequences, colours,
// scrolling regions, the alternate screen), and sends the keys typed
// meanwhile to the pseudo-terminal.
//
// Threads: WriteOutput runs in the program thread.  Key runs in the
// display's thread with the display lock held (the console hands it the
// keys while the emulator is attached); it reads only the cursor-key mode
// and writes to the descriptor.  The console attaches and detaches the
// emulator under the display lock (CConsole::SetPty, CConsole::EndPty).
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "console/console.h"
#include "console/terminal_parser.h"
#include "console/terminal_screen.h"

// The DEC special graphics set for the codes 0x60 to 0x7E.
extern const wchar_t V100DrawingChars[31];

class CAnsiTerminalEmulator : public qv::TerminalKeySink, private TerminalActions {
public:
    // Draws on target with default_attr as the colours SGR 0 returns to;
    // keys go to pty_fd (the master side, not owned: the caller closes it
    // after the emulator is gone).  The descriptor is made non-blocking:
    // a key that finds the terminal's input buffer full is dropped rather
    // than waited for.
    CAnsiTerminalEmulator(CConsole& target, int pty_fd, int default_attr);
    // Leaves the alternate screen, which restores the screen under it.
    ~CAnsiTerminalEmulator() override;
    CAnsiTerminalEmulator(const CAnsiTerminalEmulator&) = delete;
    CAnsiTerminalEmulator& operator=(const CAnsiTerminalEmulator&) = delete;

    // One chunk of the child's output, NUL bytes included.  The screen is
    // painted once, at the end of the chunk.
    void WriteOutput(const char* data, std::size_t n);
    void Key(int code) override;

    // The cursor: column Cols() means past the last column (the next
    // character goes to the next row first).
    int CursorX() const { return x_; }
    int CursorY() const { return y_; }
    int Attr() const { return attr_; }
    bool ApplicationCursor() const { return application_cursor_.load(); }
    bool AlternateScreen() const { return alternate_active_; }

private:
    // TerminalActions.
    void Print(const wchar_t* text, int n) override;
    void Control(unsigned char c) override;
    void Escape(char intermediate, char final) override;
    void Csi(const CsiSequence& seq) override;

    void FitToScreen();
    int Cols() const { return screen_.Cols(); }
    int Rows() const { return screen_.Rows(); }
    ScreenCell Blank() const { return ScreenCell(L' ', attr_); }
    // The column cursor movements and edits start from (a cursor past the
    // last column stands on it).
    int Column() const { return x_ < Cols() ? x_ : Cols() - 1; }
    void PutText(const wchar_t* text, int n);

    void NewLine();
    void ReverseIndex();
    void Tab();
    void ScrollRegionUp(int n);
    void ScrollRegionDown(int n);
    // The rows IL and DL move: from the cursor to the region's bottom, or
    // to the screen's when the cursor is below the region.
    int EditBottom() const { return y_ > bottom_ ? Rows() - 1 : bottom_; }

    void MoveTo(int x, int y);
    void EraseDisplay(int mode);
    void EraseLine(int mode);
    void Repeat(int n);
    void SetScrollRegion(const CsiSequence& seq);
    void SetModes(const CsiSequence& seq, bool on);
    void SetPrivateMode(int mode, bool on);
    void EnterAlternateScreen();
    void LeaveAlternateScreen();
    void SaveCursor();
    void RestoreCursor();

    void SelectGraphicRendition(const CsiSequence& seq);
    void ApplyRendition(int p);
    // SGR 38 / 48 at seq.params[i]: returns the index of its last argument.
    int ExtendedColour(const CsiSequence& seq, int i, bool foreground);
    void RebuildAttr();

    CConsole& console_;
    const int fd_;
    TerminalScreen screen_;
    TerminalParser parser_{*this};

    int x_ = 0, y_ = 0;
    int saved_x_ = 0, saved_y_ = 0;
    int top_ = 0, bottom_ = 0;  // the scrolling region, inclusive

    int default_attr_;
    int attr_;
    int foreground_, background_;
    bool reverse_ = false, bold_ = false, underline_ = false;

    bool insert_mode_ = false;
    std::atomic<bool> application_cursor_{false};
    bool application_keypad_ = false;  // recorded only
    bool graphics_g0_ = false;
    wchar_t last_char_ = 0;
    int cursor_type_;
    bool bell_ = false;

    bool alternate_active_ = false;
    std::vector<ScreenCell> alternate_saved_;
    int alternate_cols_ = 0, alternate_rows_ = 0;

    std::vector<wchar_t> text_;  // scratch for mapped and repeated text
};
