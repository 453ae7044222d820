// The program's panels on a headless screen, for benchmarks that run one
// command the way the program would and exit: the console, the layers
// above the panels and the default configuration of an 80 x 25 screen.
// Set what differs in `config` before init_panels.
#pragma once

#include "app/program_layers.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "panels/panel.h"
#include "tui/config.h"

class HeadlessProgram {
public:
    HeadlessProgram() : screen_(display_) {
        console = &screen_;
        qv::install_upper_layers(&layers_);
        qv::set_default_config(config);
        config.cols = CConsole::DefaultCols;
        config.rows = CConsole::DefaultRows;
        config.entry_rows = config.rows - 6;
        country_info(config.CodePage);
        nls_init();
    }
    ~HeadlessProgram() {
        qv::reset_panels();
        qv::install_upper_layers(nullptr);
        console = nullptr;
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

private:
    qv::HeadlessDisplay display_;
    CConsole screen_;
    qv::ProgramLayers layers_;
};
