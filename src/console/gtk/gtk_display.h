// The GTK 2 window behind the console in the real program.
#pragma once

#include <memory>

#include "console/display.h"

namespace qv {
// Initialises GLib threads, the GDK lock and GTK from the command line
// (GTK removes the options it understands from argc/argv) and builds the
// console window, not yet shown.  Null when no display can be opened.
std::unique_ptr<Display> CreateGtkDisplay(int& argc, char**& argv);
}  // namespace qv
