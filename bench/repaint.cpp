// Full repaints of a large screen in the real GTK window: the qv side of
// bench/repaint.sh.  Fills a COLS x ROWS screen with two panels of file
// entries (frames, names in several scripts, sizes, dates, a cursor bar and
// tagged lines) and repaints all of it COUNT times, every cell changing
// each time, waiting for the X server after each repaint.
//
//     repaint [COLS ROWS COUNT]     (250 80 200 by default; DISPLAY must be set)
//
// Prints the program's CPU time per repaint (all its threads) and the wall
// time per repaint.
#include <gdk/gdk.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/gtk/gtk_display.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

const wchar_t* const names[] = {
    L"report_2024.txt",
    L"IMG_0042.jpg",
    L"r\u00e9sum\u00e9.pdf",
    L"gr\u00f6\u00dfe.c",
    L"\u0441\u043d\u0438\u043c\u043e\u043a.png",
    L"\u5199\u771f.jpg",
    L"Makefile",
    L"backup.tar.gz",
    L"notes",
    L"\u05e9\u05dc\u05d5\u05dd.txt",
    L"track 07.mp3",
    L"config.json",
    L"a_rather_long_file_name_that_is_cut_here.log",
};

// One panel row of width w: frame, name, size, date, frame.
std::vector<ScreenCell> PanelRow(int w, int entry, bool cursor, bool tagged) {
    const int attr = cursor ? 0x30 : tagged ? 0x1E : 0x1B;
    std::vector<ScreenCell> row(static_cast<std::size_t>(w), ScreenCell(L' ', attr));
    row.front() = ScreenCell(0x2551, 0x1B);
    row.back() = ScreenCell(0x2551, 0x1B);
    const int name_width = w - 2 - 11 - 15;
    const wchar_t* name = names[entry % (sizeof names / sizeof names[0])];
    for (int i = 0; name[i] && i < name_width; ++i)
        row[1 + i] = ScreenCell(name[i], attr);
    row[1 + name_width] = ScreenCell(0x2502, 0x1B);
    wchar_t tail[32];
    std::swprintf(tail, 32, L"%10d\u2502%02d-%02d-24 %02d:%02d", entry * 7919 % 10000000, entry % 28 + 1,
                  entry % 12 + 1, entry % 24, entry % 60);
    for (int i = 0; tail[i] && 2 + name_width + i < w - 1; ++i)
        row[2 + name_width + i] = ScreenCell(tail[i], i == 10 ? 0x1B : attr);
    return row;
}

// The whole screen; `shift` moves every entry one row on.
std::vector<ScreenCell> Screen(int cols, int rows, int shift) {
    std::vector<ScreenCell> cells;
    cells.reserve(static_cast<std::size_t>(cols) * rows);
    const int half = cols / 2;
    for (int y = 0; y < rows; ++y) {
        for (int side = 0; side < 2; ++side) {
            const int w = side == 0 ? half : cols - half;
            std::vector<ScreenCell> row;
            if (y == 0 || y == rows - 1) {
                row.emplace_back(y == 0 ? 0x2554 : 0x255A, 0x1B);
                row.insert(row.end(), static_cast<std::size_t>(w - 2), ScreenCell(0x2550, 0x1B));
                row.emplace_back(y == 0 ? 0x2557 : 0x255D, 0x1B);
            } else {
                const int entry = y + shift + side * 1000;
                row = PanelRow(w, entry, y == 5 + shift % 2 && side == 0, entry % 7 == 0);
            }
            cells.insert(cells.end(), row.begin(), row.end());
        }
    }
    return cells;
}

void WaitForServer() {
    gdk_threads_enter();
    gdk_flush();
    gdk_threads_leave();
}

}  // namespace

int main(int argc, char** argv) {
    const int cols = argc > 3 ? std::atoi(argv[1]) : 250;
    const int rows = argc > 3 ? std::atoi(argv[2]) : 80;
    const int count = argc > 3 ? std::atoi(argv[3]) : 200;
    std::unique_ptr<qv::Display> display = qv::CreateGtkDisplay(argc, argv);
    if (!display) {
        std::fprintf(stderr, "repaint: cannot open the display\n");
        return 1;
    }
    auto screen = std::make_unique<CConsole>(*display);
    screen->SetSize(cols, rows);
    if (screen->Cols() != cols || screen->Rows() != rows) {
        std::fprintf(stderr, "repaint: the screen is %d x %d, not %d x %d (X screen too small?)\n",
                     screen->Cols(), screen->Rows(), cols, rows);
        return 1;
    }
    const std::vector<ScreenCell> frames[2] = {Screen(cols, rows, 0), Screen(cols, rows, 1)};
    // Warm up: fonts loaded, glyphs cached, the window mapped.
    for (int i = 0; i < 10; ++i)
        screen->PutRect(0, 0, cols, rows, frames[i % 2].data());
    WaitForServer();

    const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < count; ++i) {
        screen->PutRect(0, 0, cols, rows, frames[i % 2].data());
        WaitForServer();
    }
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    std::printf("%d x %d, %d repaints: %.3f ms CPU, %.3f ms wall per repaint\n", cols, rows, count,
                cpu * 1000 / count, wall * 1000 / count);
    screen.reset();
    return 0;
}
