// Syntax colouring speed: the qv side of bench/syntax.sh.
//
//     syntax_colour lines DEFINITIONS FILE
//         reads FILE line by line, as UTF-8, and colours each line through
//         the highlighter with the definitions for FILE's name; prints the
//         seconds for reading alone and for reading and colouring.
//     syntax_colour end INI FILE
//         opens FILE in the viewer with the user definitions beside INI
//         (highlighting on) and prints the seconds End takes.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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
// lines.  The file is read in large blocks and a line is decoded where it
// lies in the block, into the one Westring whose buffer is reused.
template <typename EachLine>
long for_each_line(const char* path, EachLine each_line) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::vector<char> block(std::size_t(1) << 20);
    std::size_t held = 0;
    long lines = 0;
    Westring line;
    ssize_t got;
    while ((got = ::read(fd, block.data() + held, block.size() - held)) > 0) {
        const char* start = block.data();
        const char* const end = start + held + std::size_t(got);
        while (const void* found = std::memchr(start, '\n', std::size_t(end - start))) {
            const char* const line_end = static_cast<const char*>(found);
            line.FromUTF8(start, std::size_t(line_end - start));
            each_line(line);
            ++lines;
            start = line_end + 1;
        }
        held = std::size_t(end - start);
        std::memmove(block.data(), start, held);
        if (held == block.size())
            block.resize(block.size() * 2);  // a line longer than the block
    }
    ::close(fd);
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
