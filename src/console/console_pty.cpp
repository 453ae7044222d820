// CConsole's side of child programs: attaching the terminal emulator, and
// the teletype path for text written while none is attached.
#include <algorithm>

#include "console/ansi_terminal.h"
#include "console/console.h"
#include "console/scrollback.h"
#include "console/terminal_screen.h"
#include "core/utf8.h"

void CConsole::SetPty(int fd) {
    EndPty();
    auto emulator = std::make_unique<CAnsiTerminalEmulator>(*this, fd, tty_attr_.load());
    qv::DisplayLock lock(display_);
    emulator_ = std::move(emulator);
    terminal_ = emulator_.get();
}

void CConsole::EndPty() {
    std::unique_ptr<CAnsiTerminalEmulator> emulator;
    {
        // The key handlers run under the display lock: once the pointer is
        // cleared under it, no handler is inside the emulator or can reach
        // it, and it may go (leaving its alternate screen paints, which
        // takes the lock again).
        qv::DisplayLock lock(display_);
        if (terminal_ == emulator_.get())
            terminal_ = nullptr;
        emulator = std::move(emulator_);
    }
}

void CConsole::Write(const char* data, std::size_t n) {
    if (emulator_)
        emulator_->WriteOutput(data, n);
    else
        WriteTeletype(data, n);
}

namespace {

constexpr int TabWidth = 8;

// Letters, digits, punctuation and blanks; no control characters of
// either block.
bool IsTeletypeText(wchar_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }

}  // namespace

void CConsole::WriteTeletype(const char* data, std::size_t n) {
    const int attr = tty_attr_.load();
    TerminalScreen screen;
    screen.Load(*this);
    int x = std::clamp(cursor_x_.load(), 0, screen.Cols() - 1);
    int y = std::clamp(cursor_y_.load(), 0, screen.Rows() - 1);
    auto new_line = [&] {
        x = 0;
        if (y < screen.Rows() - 1) {
            ++y;
            return;
        }
        TerminalScreen::LeavingRow keep;
        if (ScrollBack.Enabled())
            keep = [](const ScreenCell* cells, int count) { ScrollBack.Add(cells, count); };
        screen.ScrollUp(0, screen.Rows() - 1, 1, ScreenCell(L' ', attr), keep);
    };

    const auto* s = reinterpret_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n;) {
        wchar_t c;
        bool valid;
        i += qv::Utf8DecodeOne(s + i, n - i, &c, &valid);
        if (!valid)
            c = L'\uFFFD';
        if (c == L'\t') {
            x = (x / TabWidth + 1) * TabWidth;
        } else if (c == L'\r') {
            x = 0;
        } else if (c == L'\b') {
            x = std::max(std::min(x, screen.Cols() - 1) - 1, 0);
        } else if (c == L'\n') {
            new_line();
        } else if (IsTeletypeText(c)) {
            if (x >= screen.Cols())
                new_line();
            screen.EditRow(y)[x++] = ScreenCell(c, attr);
        }
    }
    if (x >= screen.Cols())
        new_line();
    screen.Store(*this);
    SetCursorPos(x, y);
}
