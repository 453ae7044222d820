// The program's life after its arguments were parsed: start-up in its
// fixed order, the main loop, and the exit sequence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/args.h"
#include "app/program_layers.h"
#include "core/westring.h"

class CConsole;

namespace qv {
class Display;
class MainLoop;

// The program from start-up to exit, in two halves so that a test can start
// it in its own thread and run the loop in another.
class Program {
public:
    // Start-up: SIGXFSZ ignored (a size limit is an error, not a kill), the
    // console on `display`, its icons, the configuration, both
    // panels on their start directories (the -l / -r argument, else the
    // saved `Left` / `Right`, else the working directory) with the current
    // side from `StartupSide`, the program's title.  With -v no panels.
    Program(const ProgramArgs& args, Display& display);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main loop until the user quits, then the exit sequence; the
    // console is gone afterwards.  Returns main's exit status.  With -v the
    // viewer instead of the loop, and no exit sequence.
    int Run();

private:
    void RunViewer();

    ProgramArgs args_;
    ProgramLayers layers_;
    std::unique_ptr<CConsole> console_;
    std::unique_ptr<MainLoop> loop_;
};

// Runs the whole program on `display`; returns main's exit status.
int run_program(const ProgramArgs& args, Display& display);

// The window icons: a 16x16 PNG and a scalable SVG from the icon theme
// directory beside the program's data.
std::vector<std::string> window_icons();

// Exit steps that run while the console still exists: save the settings
// when `AutoSave` is on, close the panels (their archives and windows),
// clear the last two rows in the Command Line colour with the cursor at
// the start of the last row, clear the window title, and write the exit
// script for the current panel's directory when one was asked for.
void finish_session(const std::string& exit_script);
}  // namespace qv
