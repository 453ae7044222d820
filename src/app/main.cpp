// qv: the program's entry point.  The arguments are read before anything
// touches the display, so `qv -z` and `qv -v` without a file work anywhere.
#include <cstdio>
#include <memory>

#include "app/args.h"
#include "app/startup.h"
#include "console/gtk/gtk_display.h"

int main(int argc, char** argv) {
    const ProgramArgs args = parse_args(argc, argv);
    if (args.exit_now) {
        std::fputs(args.message.c_str(), stdout);
        return args.exit_status;
    }
    std::unique_ptr<Display> display = CreateGtkDisplay(argc, argv);
    if (!display) {
        std::fputs("qv: cannot open the display\n", stderr);
        return 1;
    }
    return run_program(args, *display);
}
