// The editor on a large file, on a headless screen: the qv side of
// bench/editor.sh.
//
//     editor FILE LINE
//
// Opens FILE in the editor and prints the seconds to the first page, to
// save it unchanged (F2), and from a key typed on line LINE to the screen
// showing it, with how much the process's resident memory grew while the
// file was open.  The typed character is not saved.
#include <cstdio>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/events.h"
#include "console/headless_display.h"
#include "console/keys.h"
#include "editor/editor.h"
#include "headless_steps.h"
#include "tui/config.h"

namespace {

void queue_text(CConsole& con, const std::string& text) {
    for (char c : text)
        queue(con, c);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE LINE\n", argv[0]);
        return 2;
    }
    qv::set_default_config(config);
    config.AutoIndent = false;
    qv::HeadlessDisplay display;
    CConsole con(display);
    console = &con;
    const long rss_before = status_kib("VmRSS");

    std::thread editor;
    const double open = seconds_of([&] {
        editor = std::thread([&] { edit(Westring(argv[1])); });
        display.WaitIdle();
    });
    const long rss_open = status_kib("VmRSS");
    const double save = seconds_of([&] {
        queue(con, kbF2);
        display.WaitIdle();
    });
    queue(con, kbAltL);
    display.WaitIdle();
    queue_text(con, argv[2]);
    queue(con, kbEnter);
    display.WaitIdle();
    const double key = seconds_of([&] {
        queue(con, '#');
        display.WaitIdle();
    });
    const std::wstring status = display.RowText(0);
    const bool typed = display.RowText(6).rfind(L"#", 0) == 0 &&
                       status.find(Westring(argv[2]).c_str()) != std::wstring::npos;
    queue(con, kbEsc);
    queue(con, 'd');
    editor.join();
    console = nullptr;
    std::printf(
        "qv editor: open %.3f s, save %.3f s, key to screen on line %s %.2f ms (%s), memory +%ld MiB\n", open,
        save, argv[2], key * 1000, typed ? "shown" : "NOT SHOWN", (rss_open - rss_before) / 1024);
    return typed ? 0 : 1;
}
