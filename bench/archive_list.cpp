// Enters one archive in a panel the way Enter on it does, on a headless
// screen, until the panel shows the archive's root, and exits: the qv side
// of bench/archive.sh.
//
//     archive_list ARCHIVE
//
// Prints the number of names the root shows, so a run that listed nothing
// shows.
#include <cstdio>

#include "headless_program.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"
#include "tui/config.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] != '/') {
        std::fprintf(stderr, "usage: %s /ABSOLUTE/PATH/TO/ARCHIVE\n", argv[0]);
        return 2;
    }
    HeadlessProgram program;
    config.RightShowing = false;
    Westring path;
    path.FromUTF8(argv[1]);
    const int slash = path.rchr(L'/');
    qv::init_panels(slash > 0 ? path.left(slash) : Westring(L"/"), Westring());
    PANEL& panel = panel_base[0];
    goto_fname(&panel, path.mid(slash + 1).c_str());
    if (!enter_archive(panel)) {
        std::fprintf(stderr, "%s was not entered as an archive\n", argv[1]);
        return 1;
    }
    std::printf("%d names at the root\n", panel.count);
    std::fflush(stdout);
    return panel.count > 0 ? 0 : 1;
}
