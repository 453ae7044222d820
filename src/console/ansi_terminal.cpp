/*
 * Interprets the output a child program writes to its pseudo-terminal, draws it on a CConsole, and
 * sends typed keys back to the pseudo-terminal. Each output chunk goes through WriteOutput. The
 * console's cells are loaded into screen_, and the parser calls back Print, Control, Escape and
 * Csi, which edit screen_ together with the cursor, rendition and mode fields. The result is then
 * stored back and the console cursor set once. The cursor column may equal Cols(), meaning a wrap
 * is pending; Column() maps it onto the last column for moves and edits. Key runs on another
 * thread and reads only application_cursor_ and the descriptor.
 */
#include "console/ansi_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "console/scrollback.h"
#include "console/terminal_colours.h"
#include "console/terminal_keys.h"

// SpecialGraphic indexes this by the code minus 0x60, so its 31 entries cover exactly 0x60 to
// 0x7E.
const wchar_t V100DrawingChars[31] = {
    0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B, 0x2518,
    0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524,
    0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
};

namespace {

// Given to CConsole::SetCursorType when private mode 25 shows the cursor; hiding it sets 0, which
// CursorShownLocked treats as no cursor.
constexpr int ShownCursorType = 15;
// Tab stops fall on each multiple of this many columns.
constexpr int TabWidth = 8;

// Maps one character while G0 is the special graphics set: 0x5F becomes a blank, 0x60 to 0x7E are
// looked up (0x61 takes entry 1), and anything else passes through unchanged.
wchar_t SpecialGraphic(wchar_t c) {
    if (c == 0x5F)
        return L' ';
    if (c >= 0x60 && c <= 0x7E)
        return V100DrawingChars[c - 0x60];
    return c;
}

}  // namespace

// Only the low byte of default_attr counts: its low nibble is the default foreground and its high
// nibble the default background, e.g. 0x1F gives foreground 15 on background 1.
CAnsiTerminalEmulator::CAnsiTerminalEmulator(CConsole& target, int pty_fd, int default_attr)
    : console_(target),
      fd_(pty_fd),
      default_attr_(default_attr & 0xFF),
      attr_(default_attr & 0xFF),
      foreground_(default_attr & 0x0F),
      background_((default_attr >> 4) & 0x0F),
      cursor_type_(target.GetCursorType()) {
    // A child that reads no input must not stop the display's thread once
    // the terminal's input buffer is full.
    if (fd_ >= 0)
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    // The screen is loaded before bottom_ is set because Rows() reads screen_'s size; the
    // console's cursor is then clamped into that grid.
    screen_.Load(console_);
    bottom_ = Rows() - 1;
    int x, y;
    console_.GetCursorPos(x, y);
    x_ = std::clamp(x, 0, Cols() - 1);
    y_ = std::clamp(y, 0, Rows() - 1);
}

// Only a live alternate screen needs undoing: the console is loaded, the saved main screen put
// back, and the result stored so the console shows what was there before the switch.
CAnsiTerminalEmulator::~CAnsiTerminalEmulator() {
    if (!alternate_active_)
        return;
    screen_.Load(console_);
    LeaveAlternateScreen();
    screen_.Store(console_);
}

// ---- Output

void CAnsiTerminalEmulator::WriteOutput(const char* data, std::size_t n) {
    // Loading first picks up the console's current cells and size; FitToScreen must run before the
    // parser so the cursor and region fit a grid that may have shrunk.
    screen_.Load(console_);
    FitToScreen();
    parser_.Feed(data, n);
    screen_.Store(console_);
    // Column() rather than x_, so a cursor waiting to wrap is shown on the last column instead of
    // outside the grid.
    console_.SetCursorPos(Column(), y_);
    console_.SetCursorType(cursor_type_);
    if (bell_) {
        bell_ = false;  // one bell a chunk, however many the child rang
        console_.Beep();
    }
}

// The console may have changed size since the last chunk.
void CAnsiTerminalEmulator::FitToScreen() {
    // x_ may stay at Cols(), the pending-wrap position, while the saved cursor must be a real
    // column. Example: after shrinking from 80 to 60 columns, x_ 75 becomes 60 and saved_x_ 75
    // becomes 59. A region that no longer fits, or has collapsed to one row, becomes the whole
    // screen.
    x_ = std::clamp(x_, 0, Cols());
    y_ = std::clamp(y_, 0, Rows() - 1);
    saved_x_ = std::clamp(saved_x_, 0, Cols() - 1);
    saved_y_ = std::clamp(saved_y_, 0, Rows() - 1);
    if (bottom_ >= Rows() || top_ >= bottom_) {
        top_ = 0;
        bottom_ = Rows() - 1;
    }
}

void CAnsiTerminalEmulator::Print(const wchar_t* text, int n) {
    // In graphics mode the text is copied into the text_ scratch buffer and mapped there, so the
    // parser's buffer is left unchanged.
    if (graphics_g0_) {
        text_.assign(text, text + n);
        std::transform(text_.begin(), text_.end(), text_.begin(), SpecialGraphic);
        text = text_.data();
    }
    // Remembered after mapping, so a later REP (CSI b) repeats the character as it was drawn.
    last_char_ = text[n - 1];
    PutText(text, n);
}

// Writes as much text as fits on the current row, then wraps. The wrap is deferred: text ending
// exactly at the last column leaves x_ at Cols(), and only the next character moves to the next
// row. Example with 80 columns: x_ 78 and 5 characters write columns 78 and 79, leave x_ at 80,
// then wrap and write 3 on the next row.
void CAnsiTerminalEmulator::PutText(const wchar_t* text, int n) {
    while (n > 0) {
        if (x_ >= Cols()) {
            x_ = 0;
            NewLine();
        }
        const int count = std::min(n, Cols() - x_);
        // Insert mode first makes room with InsertCells for the count cells about to be written.
        if (insert_mode_)
            screen_.InsertCells(y_, x_, count, Blank());
        ScreenCell* row = screen_.EditRow(y_) + x_;
        for (int i = 0; i < count; ++i)
            row[i] = ScreenCell(text[i], attr_);
        x_ += count;
        text += count;
        n -= count;
    }
}

// BS starts from Column(), so a cursor waiting to wrap at column 80 of 80 moves to 78, and it
// never goes below 0. Other control codes the parser passes are ignored.
void CAnsiTerminalEmulator::Control(unsigned char c) {
    switch (c) {
    case 7:
        bell_ = true;
        break;
    case 8:
        x_ = std::max(Column() - 1, 0);
        break;
    case 9:
        Tab();
        break;
    case 10:
    case 11:  // VT and FF move down like LF on every terminal of the family
    case 12:
        NewLine();
        break;
    case 13:
        x_ = 0;
        break;
    default:
        break;
    }
}

// Example with 80 columns: column 70 goes to 72, while column 72 computes 80, which is at least
// 79, so the cursor wraps to column 0 of the next row.
void CAnsiTerminalEmulator::Tab() {
    const int next = (Column() / TabWidth + 1) * TabWidth;
    if (next >= Cols() - 1) {
        x_ = 0;
        NewLine();
    } else {
        x_ = next;
    }
}

// Down one row; on the region's bottom row the region scrolls instead.  The
// cursor never leaves the screen.
void CAnsiTerminalEmulator::NewLine() {
    // y_ is compared with bottom_ only for equality, so a cursor below the region walks down to
    // the screen's last row and then stays there without scrolling anything.
    if (y_ == bottom_)
        ScrollRegionUp(1);
    else if (y_ < Rows() - 1)
        ++y_;
}

// The mirror of NewLine: at the region's top the region scrolls down, and above the region the
// cursor stops at row 0.
void CAnsiTerminalEmulator::ReverseIndex() {
    if (y_ == top_)
        ScrollRegionDown(1);
    else if (y_ > 0)
        --y_;
}

void CAnsiTerminalEmulator::ScrollRegionUp(int n) {
    // Only rows that really leave the screen go to the scroll-back: not
    // those of a region below the top, nor those of the alternate screen.
    TerminalScreen::LeavingRow keep;
    // When keep stays empty, ScrollUp gets no callback; checking Enabled first avoids building one
    // at all.
    if (top_ == 0 && !alternate_active_ && ScrollBack.Enabled())
        keep = [](const ScreenCell* cells, int count) { ScrollBack.Add(cells, count); };
    screen_.ScrollUp(top_, bottom_, n, Blank(), keep);
}

// Rows pushed out at the region's bottom are given to no callback, so they never reach the
// scroll-back.
void CAnsiTerminalEmulator::ScrollRegionDown(int n) { screen_.ScrollDown(top_, bottom_, n, Blank()); }

// ---- Escape sequences

void CAnsiTerminalEmulator::Escape(char intermediate, char final) {
    // ESC ( selects the G0 set: '0' turns on special graphics, 'B' returns to ordinary text, and
    // other finals leave it as it is. Sequences with any other intermediate are dropped.
    if (intermediate == '(') {
        if (final == '0')
            graphics_g0_ = true;
        else if (final == 'B')
            graphics_g0_ = false;
        return;
    }
    if (intermediate != 0)
        return;
    switch (final) {
    case '7':
        SaveCursor();
        break;
    case '8':
        RestoreCursor();
        break;
    case '=':
        application_keypad_ = true;
        break;
    case '>':
        application_keypad_ = false;
        break;
    // IND and NEL reuse NewLine, so they scroll at the region's bottom exactly as LF does; NEL
    // also returns to column 0.
    case 'D':
        NewLine();
        break;
    case 'E':
        x_ = 0;
        NewLine();
        break;
    case 'M':
        ReverseIndex();
        break;
    default:
        break;
    }
}

// Saves Column(), not x_, so a pending wrap is not restored as a column past the edge.
void CAnsiTerminalEmulator::SaveCursor() {
    saved_x_ = Column();
    saved_y_ = y_;
}

void CAnsiTerminalEmulator::RestoreCursor() { MoveTo(saved_x_, saved_y_); }

// Absolute and relative cursor moves end here and are clamped to the screen, ignoring the
// scrolling region, so x_ never reaches Cols() through a move. Example on 80 columns: CUF 100 from
// column 10 lands on 79.
void CAnsiTerminalEmulator::MoveTo(int x, int y) {
    x_ = std::clamp(x, 0, Cols() - 1);
    y_ = std::clamp(y, 0, Rows() - 1);
}

// Private sequences (prefix '?') only set or reset modes, one per parameter; any other prefix or
// an intermediate byte drops the sequence.
void CAnsiTerminalEmulator::Csi(const CsiSequence& seq) {
    if (seq.intermediate != 0)
        return;
    if (seq.prefix == '?') {
        if (seq.final == 'h' || seq.final == 'l')
            for (int i = 0; i < seq.count; ++i)
                SetPrivateMode(seq.Param(i), seq.final == 'h');
        return;
    }
    if (seq.prefix != 0)
        return;
    // n is the count or one-based position that most finals use, as ParamOr1 reads the first
    // parameter.
    const int n = seq.ParamOr1(0);
    switch (seq.final) {
    case '@':
        screen_.InsertCells(y_, Column(), n, Blank());
        break;
    case 'A':
        MoveTo(Column(), y_ - n);
        break;
    case 'B':
        MoveTo(Column(), y_ + n);
        break;
    case 'C':
        MoveTo(Column() + n, y_);
        break;
    case 'D':
        MoveTo(Column() - n, y_);
        break;
    case 'G':
        MoveTo(n - 1, y_);
        break;
    case 'H':
    case 'f':
        // CUP takes the row first, then the column, both one-based: CSI 5;10H moves to column 9,
        // row 4 counted from zero. With fewer than two parameters the column is 0.
        MoveTo(seq.count >= 2 ? seq.ParamOr1(1) - 1 : 0, n - 1);
        break;
    case 'J':
        EraseDisplay(seq.Param(0));
        break;
    case 'K':
        EraseLine(seq.Param(0));
        break;
    case 'L':
        // IL and DL scroll from the cursor row down to EditBottom() directly on screen_ with no
        // callback, so lines they push out never reach the scroll-back.
        screen_.ScrollDown(y_, EditBottom(), n, Blank());
        break;
    case 'M':
        screen_.ScrollUp(y_, EditBottom(), n, Blank());
        break;
    case 'P':
        screen_.DeleteCells(y_, Column(), n, Blank());
        break;
    case 'S':
        ScrollRegionUp(n);
        break;
    case 'T':
        ScrollRegionDown(n);
        break;
    case 'X':
        // ECH erases one cell when no parameter is given; otherwise it uses Param(0) as it stands.
        screen_.Fill(y_, Column(), seq.count == 0 ? 1 : seq.Param(0), Blank());
        break;
    case 'b':
        Repeat(n);
        break;
    case 'd':
        MoveTo(Column(), n - 1);
        break;
    case 'h':
    case 'l':
        SetModes(seq, seq.final == 'h');
        break;
    case 'm':
        SelectGraphicRendition(seq);
        break;
    case 'r':
        SetScrollRegion(seq);
        break;
    default:
        break;
    }
}

// Mode 0 erases from the cursor to the end, 1 from the start through the cursor cell (hence x +
// 1), and 2 everything; any other mode clears only the cursor's row. Erased cells take the current
// attribute through Blank().
void CAnsiTerminalEmulator::EraseDisplay(int mode) {
    const int x = Column();
    switch (mode) {
    case 0:
        screen_.Fill(y_, x, Cols() - x, Blank());
        screen_.FillRows(y_ + 1, Rows() - 1, Blank());
        break;
    case 1:
        screen_.FillRows(0, y_ - 1, Blank());
        screen_.Fill(y_, 0, x + 1, Blank());
        break;
    case 2:
        screen_.FillRows(0, Rows() - 1, Blank());
        break;
    default:
        screen_.Fill(y_, 0, Cols(), Blank());
        break;
    }
}

// Same split as EraseDisplay for one row: mode 0 from the cursor on, 1 up to and including it,
// anything else the whole row.
void CAnsiTerminalEmulator::EraseLine(int mode) {
    const int x = Column();
    if (mode == 0)
        screen_.Fill(y_, x, Cols() - x, Blank());
    else if (mode == 1)
        screen_.Fill(y_, 0, x + 1, Blank());
    else
        screen_.Fill(y_, 0, Cols(), Blank());
}

// More than a screenful of copies would only scroll the same rows again.
void CAnsiTerminalEmulator::Repeat(int n) {
    // Nothing has been printed yet, so there is nothing to repeat.
    if (last_char_ == 0)
        return;
    // Example: 80 by 24 caps the count at 1920. The copies go through PutText, so they wrap and
    // scroll like ordinary text.
    text_.assign(static_cast<std::size_t>(std::min(n, Cols() * Rows())), last_char_);
    PutText(text_.data(), static_cast<int>(text_.size()));
}

// Both bounds must be given and span at least two rows inside the screen; anything else resets the
// region to the whole screen. Example on 24 rows: CSI 2;20r gives top_ 1 and bottom_ 19. The
// cursor is not moved.
void CAnsiTerminalEmulator::SetScrollRegion(const CsiSequence& seq) {
    const int top = seq.Param(0) - 1;
    const int bottom = seq.Param(1) - 1;
    if (seq.count == 2 && top >= 0 && bottom < Rows() && top < bottom) {
        top_ = top;
        bottom_ = bottom;
    } else {
        top_ = 0;
        bottom_ = Rows() - 1;
    }
}

// Among the standard modes only 4 is handled.
void CAnsiTerminalEmulator::SetModes(const CsiSequence& seq, bool on) {
    for (int i = 0; i < seq.count; ++i)
        if (seq.Param(i) == 4)
            insert_mode_ = on;
}

// Mode 1 changes the bytes Key sends for cursor keys, 25 shows or hides the cursor, 47 and 1047
// switch screens, 1048 saves or restores the cursor, and 1049 combines the last two.
void CAnsiTerminalEmulator::SetPrivateMode(int mode, bool on) {
    switch (mode) {
    case 1:
        application_cursor_ = on;
        break;
    case 25:
        cursor_type_ = on ? ShownCursorType : 0;
        break;
    case 47:
    case 1047:
        on ? EnterAlternateScreen() : LeaveAlternateScreen();
        break;
    case 1048:
        on ? SaveCursor() : RestoreCursor();
        break;
    case 1049:
        // The cursor is saved before switching and restored after switching back, so it returns to
        // its place on the main screen.
        if (on) {
            SaveCursor();
            EnterAlternateScreen();
        } else {
            LeaveAlternateScreen();
            RestoreCursor();
        }
        break;
    default:
        break;
    }
}

// A repeated enter is ignored, so the snapshot of the main screen is never overwritten by the
// alternate one. The grid size is saved with the cells so Restore knows the layout they were taken
// in.
void CAnsiTerminalEmulator::EnterAlternateScreen() {
    if (alternate_active_)
        return;
    alternate_saved_ = screen_.Snapshot();
    alternate_cols_ = Cols();
    alternate_rows_ = Rows();
    alternate_active_ = true;
    screen_.FillRows(0, Rows() - 1, Blank());
    MoveTo(0, 0);
}

void CAnsiTerminalEmulator::LeaveAlternateScreen() {
    if (!alternate_active_)
        return;
    screen_.Restore(alternate_saved_, alternate_cols_, alternate_rows_);
    alternate_saved_.clear();
    alternate_active_ = false;
}

// ---- Colours

void CAnsiTerminalEmulator::SelectGraphicRendition(const CsiSequence& seq) {
    // An SGR with no parameters resets, like SGR 0.
    if (seq.count == 0)
        ApplyRendition(0);
    for (int i = 0; i < seq.count; ++i) {
        const int p = seq.Param(i);
        // 38 and 48 consume their own arguments; the returned index makes the loop's ++i step past
        // them.
        if (p == 38 || p == 48)
            i = ExtendedColour(seq, i, p == 38);
        else
            ApplyRendition(p);
    }
    // attr_ is rebuilt once, after all parameters have been applied.
    RebuildAttr();
}

// Bright colours 90–97 and 100–107 take the console colour of the matching ANSI colour plus 8.
// 39/99 and 49/109 restore the default foreground or background; unknown parameters are ignored.
void CAnsiTerminalEmulator::ApplyRendition(int p) {
    if (p == 0) {
        foreground_ = default_attr_ & 0x0F;
        background_ = (default_attr_ >> 4) & 0x0F;
        reverse_ = bold_ = underline_ = false;
    } else if (p == 1) {
        bold_ = true;
    } else if (p == 4) {
        underline_ = true;
    } else if (p == 24) {
        underline_ = false;
    } else if (p == 7) {
        reverse_ = true;
    } else if (p == 27) {
        reverse_ = false;
    } else if (p >= 30 && p <= 37) {
        foreground_ = AnsiToConsoleColour(p - 30);
    } else if (p >= 40 && p <= 47) {
        background_ = AnsiToConsoleColour(p - 40);
    } else if (p >= 90 && p <= 97) {
        foreground_ = AnsiToConsoleColour(p - 90) + 8;
    } else if (p >= 100 && p <= 107) {
        background_ = AnsiToConsoleColour(p - 100) + 8;
    } else if (p == 39 || p == 99) {
        foreground_ = default_attr_ & 0x0F;
    } else if (p == 49 || p == 109) {
        background_ = (default_attr_ >> 4) & 0x0F;
    }
}

// Example: 38;5;196 at i = 0 maps xterm colour 196 to the nearest console colour and returns 2;
// 48;2;10;20;30 returns i + 4. A form with too few arguments leaves the colour unchanged.
int CAnsiTerminalEmulator::ExtendedColour(const CsiSequence& seq, int i, bool foreground) {
    int colour = -1;
    int last = seq.count - 1;  // a form nobody knows takes the rest
    if (seq.Param(i + 1) == 5 && i + 2 < seq.count) {
        colour = NearestConsoleColour(Xterm256Colour(seq.Param(i + 2)));
        last = i + 2;
    } else if (seq.Param(i + 1) == 2 && i + 4 < seq.count) {
        colour = NearestConsoleColour({seq.Param(i + 2), seq.Param(i + 3), seq.Param(i + 4)});
        last = i + 4;
    }
    if (colour >= 0)
        (foreground ? foreground_ : background_) = colour;
    return last;
}

// Example: foreground 7 on background 1 gives 0x17, and reversed gives 0x71. Bold then sets bit 3
// and underline bit 7, whatever colours sit in those nibbles after reversal.
void CAnsiTerminalEmulator::RebuildAttr() {
    attr_ = reverse_ ? (foreground_ << 4 | background_) : (background_ << 4 | foreground_);
    if (bold_)
        attr_ |= 0x08;
    if (underline_)
        attr_ |= 0x80;
}

// ---- Keys (display's thread)

void CAnsiTerminalEmulator::Key(int code) {
    // The bytes depend on the cursor-key mode, read atomically because WriteOutput may change it
    // on the program thread.
    const std::string bytes = TerminalKeyBytes(code, application_cursor_.load());
    std::size_t done = 0;
    // write may accept only part of the bytes; the loop sends the rest and retries after a signal
    // interruption.
    while (done < bytes.size()) {
        ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;  // full (EAGAIN) or gone: the key is dropped, as on a terminal that is not read
    }
}
