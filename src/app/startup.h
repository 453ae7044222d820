// The program's life after its arguments were parsed: start-up in its
// fixed order, the main loop, and the exit sequence.
#pragma once

#include <string>
#include <vector>

#include "app/args.h"
#include "core/westring.h"

class Display;
class MainLoop;

// Runs the whole program on `display`; returns main's exit status.
int run_program(const ProgramArgs& args, Display& display);

// The start directory of one side: the -l/-r argument when given, else the
// directory saved in the configuration, else the working directory.
Westring start_directory(const std::string& argument, const Westring& saved, const Westring& cwd);

// The window icons: a 16x16 PNG and a scalable SVG from the icon theme
// directory beside the program's data.
std::vector<std::string> window_icons();

// Exit steps that run while the console still exists: save the settings
// when `AutoSave` is on, clear the last two rows in the Command Line colour
// with the cursor at the start of the last row, clear the window title, and
// write the exit script when one was asked for.
void finish_session(const MainLoop& loop, const std::string& exit_script);
