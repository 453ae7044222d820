// Reads, sorts and paints one directory in a panel the way the program does
// at start-up, on a headless screen, and exits: the qv side of
// bench/panel_read.sh.
//
//     panel_read DIRECTORY [STYLE]
//
// STYLE is a style name ("full", "brief", ...), full by default.  Prints
// the number of entries listed, so a run that listed nothing shows.
#include <cstdio>
#include <cstring>

#include "headless_program.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "tui/config.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY [STYLE]\n", argv[0]);
        return 2;
    }
    HeadlessProgram program;
    config.LeftStyle = det_type(argc > 2 ? argv[2] : "full");
    config.RightShowing = false;

    qv::init_panels(Westring(argv[1]), Westring());
    const int listed = panel_base[0].count;
    std::printf("%d entries\n", listed);
    std::fflush(stdout);
    return listed > 0 ? 0 : 1;
}
