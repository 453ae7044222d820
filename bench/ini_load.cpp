// Reading and saving a large ini file the way the program does at start-up
// and on Shift-F9, on a headless screen: the qv side of bench/ini_load.sh.
//
//     ini_load LINES
//
// Writes an ini file of LINES lines in each of [Environment],
// [Associations] and [Directory Colours] into a scratch home directory,
// then prints the seconds taken by the start-up read and by one save.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/configure.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "tui/config.h"

namespace {

double seconds_of(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void write_ini(const std::string& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    out << "[Environment]\r\n";
    for (int i = 0; i < lines; ++i)
        out << "VARIABLE_" << i << "=/opt/tool" << i << "/bin:$PATH\r\n";
    out << "[Associations]\r\n";
    for (int i = 0; i < lines; ++i)
        out << "*.ext" << i << ": program" << i << " !\r\n";
    out << "[Directory Colours]\r\n";
    for (int i = 0; i < lines; ++i)
        out << "dir" << i << "*: bright cyan on blue\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LINES\n", argv[0]);
        return 2;
    }
    const int lines = std::atoi(argv[1]);
    char pattern[] = "/tmp/qv-bench-ini.XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string home = pattern;
    setenv("HOME", home.c_str(), 1);
    std::filesystem::create_directory(home + "/.qvl");
    write_ini(home + "/.qvl/ini_load.ini", lines);

    qv::HeadlessDisplay display;
    CConsole screen(display);
    console = &screen;
    int messages = 0;
    const qv::ConfigMessages count = [&messages](const Westring&, const Westring&) { ++messages; };

    const double read = seconds_of([&count] { configure(false, count); });
    const double save = seconds_of([&count] { save_config(count); });
    std::printf("%d lines a section: read %.3f s, save %.3f s, %d messages\n", lines, read, save, messages);

    console = nullptr;
    std::filesystem::remove_all(home);
    return 0;
}
