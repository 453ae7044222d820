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

#include "app/program_layers.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "tui/config.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY [STYLE]\n", argv[0]);
        return 2;
    }
    qv::HeadlessDisplay display;
    CConsole screen(display);
    console = &screen;
    qv::ProgramLayers layers;
    qv::install_upper_layers(&layers);
    qv::set_default_config(config);
    config.cols = CConsole::DefaultCols;
    config.rows = CConsole::DefaultRows;
    config.entry_rows = config.rows - 6;
    config.LeftStyle = det_type(argc > 2 ? argv[2] : "full");
    config.RightShowing = false;
    country_info(config.CodePage);
    nls_init();

    qv::init_panels(Westring(argv[1]), Westring());
    const int listed = panel_base[0].count;
    std::printf("%d entries\n", listed);
    std::fflush(stdout);
    qv::reset_panels();
    qv::install_upper_layers(nullptr);
    console = nullptr;
    return listed > 0 ? 0 : 1;
}
