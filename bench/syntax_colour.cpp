// Syntax colouring speed: the qv side of bench/syntax.sh.
//
//     syntax_colour lines DEFINITIONS FILE
//         reads FILE line by line, as UTF-8, and colours each line through
//         the highlighter with the definitions for FILE's name; prints the
//         seconds for reading alone and for reading and colouring.
//     syntax_colour end INI FILE
//         opens FILE in the viewer with the user definitions beside INI
//         (highlighting on) and prints the seconds End takes.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/headless_display.h"
#include "console/keys.h"
#include "tui/config.h"
#include "viewer/file_viewer.h"
#include "viewer/syntax_highlighter.h"

namespace {

double seconds_of(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time step takes: on a busy machine the time that tells.
double cpu_seconds_of(const std::function<void()>& step) {
    auto now = [] {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const double start = now();
    step();
    return now() - start;
}

// Calls each_line with every line of the file, decoded; the number of
// lines.
long for_each_line(const char* path, const std::function<void(const Westring&)>& each_line) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return -1;
    std::string pending;
    char block[1 << 16];
    long lines = 0;
    Westring line;
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        pending.append(block, got);
        std::size_t start = 0, end;
        while ((end = pending.find('\n', start)) != std::string::npos) {
            line.FromUTF8(pending.data() + start, end - start);
            each_line(line);
            ++lines;
            start = end + 1;
        }
        pending.erase(0, start);
    }
    std::fclose(file);
    return lines;
}

int colour_lines(const char* definitions, const char* path) {
    SyntaxHighlighter highlighter(0x1B);
    if (!highlighter.LoadDef(Westring(definitions), Westring(path))) {
        std::fprintf(stderr, "no definition for %s in %s\n", path, definitions);
        return 1;
    }
    long lines = 0;
    const double reading = cpu_seconds_of([&] { lines = for_each_line(path, [](const Westring&) {}); });
    CellString cells;
    double colouring_wall = 0;
    const double colouring = cpu_seconds_of([&] {
        colouring_wall = seconds_of([&] {
            for_each_line(path, [&](const Westring& line) {
                highlighter.ProcessLine(line.c_str(), line.strlen(), 8, cells, MaxViewLine);
            });
        });
    });
    std::printf(
        "qv reading %ld lines: %.3f s processor time; reading and colouring through ProcessLine: %.3f s "
        "processor time (%.3f s elapsed)\n",
        lines, reading, colouring, colouring_wall);
    return 0;
}

int viewer_end(const char* ini, const char* path) {
    qv::set_default_config(config);
    config.ViewerWrap = false;
    config.ini_file = Westring(ini);
    qv::HeadlessDisplay display;
    CConsole con(display);
    console = &con;
    std::thread viewer([&] { view(Westring(path), -1); });
    display.WaitIdle();
    double end = 0;
    const double end_cpu = cpu_seconds_of([&] {
        end = seconds_of([&] {
            CConsole::TEvent event;
            event.key = kbEnd;
            con.AddEvent(event);
            display.WaitIdle();
        });
    });
    // The last line of the file begins with a keyword.
    const bool coloured = display.AttrAt(0, 23) != config.Colours[qv::FileViewerColour];
    CConsole::TEvent esc;
    esc.key = kbEsc;
    con.AddEvent(esc);
    viewer.join();
    console = nullptr;
    std::printf("qv viewer with highlighting %s: End %.4f s elapsed, %.4f s processor time\n",
                coloured ? "on" : "OFF", end, end_cpu);
    return coloured ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "lines") == 0)
        return colour_lines(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "end") == 0)
        return viewer_end(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s lines DEFINITIONS FILE | end INI FILE\n", argv[0]);
    return 2;
}
