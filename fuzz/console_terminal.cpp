// Child output in chunks of any size must never crash the terminal
// emulator, leave its cursor off the grid, paint an image other than its
// cells, or grow the scroll-back past its limit.  The first byte of each
// chunk gives its length; a length byte of 0xFF changes the screen size
// between chunks instead, as a user may while a child runs.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "console/ansi_terminal.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "console/scrollback.h"

namespace {

constexpr std::size_t ScrollBackLimit = 50;

struct Screen {
    qv::HeadlessDisplay display;
    CConsole console{display};
    Screen() { ScrollBack.SetLimit(ScrollBackLimit); }
};

void CheckInvariants(CConsole& con, qv::HeadlessDisplay& display) {
    const CAnsiTerminalEmulator& term = *con.Terminal();
    int cols, rows;
    con.GetSize(cols, rows);
    if (term.CursorX() < 0 || term.CursorX() > cols || term.CursorY() < 0 || term.CursorY() >= rows)
        std::abort();
    int x, y;
    con.GetCursorPos(x, y);
    if (x < 0 || x >= cols || y < 0 || y >= rows)
        std::abort();
    if (ScrollBack.Count() > ScrollBackLimit)
        std::abort();
    if (!display.CheckImage().empty())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Screen* screen = new Screen;
    CConsole& con = screen->console;
    if (con.Cols() != 80 || con.Rows() != 25)
        con.SetSize(80, 25);
    con.Clear(0, 0, 80, 25, 0x07);
    con.SetCursorPos(0, 0);
    ScrollBack.Clear();
    con.SetPty(-1);
    bool large = false;
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = data[i++];
        if (length == 0xFF) {
            large = !large;
            con.SetSize(large ? 100 : 80, large ? 30 : 25);
            continue;
        }
        const std::size_t n = length < size - i ? length : size - i;
        con.Write(reinterpret_cast<const char*>(data + i), n);
        i += n;
        CheckInvariants(con, screen->display);
    }
    con.EndPty();
    return 0;
}
