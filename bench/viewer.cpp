// The viewer on a large file, on a headless screen: the qv side of
// bench/viewer.sh.
//
//     viewer FILE TEXT [case]
//
// Opens FILE in the viewer and prints the seconds to the first page, to
// End, and to find TEXT searching forwards from the top (case-sensitively
// with "case"), then how much the process's resident memory grew while the
// viewer ran.
#include <cstdio>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/events.h"
#include "console/headless_display.h"
#include "console/keys.h"
#include "headless_steps.h"
#include "tui/config.h"
#include "viewer/file_viewer.h"
#include "viewer/search_options.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE TEXT\n", argv[0]);
        return 2;
    }
    qv::set_default_config(config);
    config.ViewerWrap = false;
    casesense = argc > 3 && std::string(argv[3]) == "case";
    qv::HeadlessDisplay display;
    CConsole con(display);
    console = &con;
    const std::string text = argv[2];
    const long rss_before = status_kib("VmRSS");

    std::thread viewer;
    const double open = seconds_of([&] {
        viewer = std::thread([&] { view(Westring(argv[1]), -1); });
        display.WaitIdle();
    });
    const long rss_open = status_kib("VmRSS");
    const double end = seconds_of([&] {
        queue(con, kbEnd);
        display.WaitIdle();
    });
    queue(con, kbHome);
    display.WaitIdle();
    queue(con, kbF7);
    display.WaitIdle();
    for (char c : text)
        queue(con, c);
    const double search = seconds_of([&] {
        queue(con, kbEnter);
        display.WaitIdle();
    });
    const bool found = display.RowText(5).find(Westring(text.c_str()).c_str()) != std::wstring::npos;
    const long rss_end = status_kib("VmRSS");
    queue(con, kbEsc);
    viewer.join();
    console = nullptr;
    std::printf(
        "qv viewer: open %.4f s, End %.4f s, search %s %.3f s (%s), memory +%ld KiB open, +%ld KiB "
        "after search\n",
        open, end, casesense ? "case-sensitive" : "ignoring case", search, found ? "found" : "NOT FOUND",
        rss_open - rss_before, rss_end - rss_before);
    return found ? 0 : 1;
}
