// qv: the program's entry point.  The arguments are read before anything
// touches the display, so `qv -z` and `qv -v` without a file work anywhere.
#include <cstdio>
#include <memory>
#include <vector>

#include "app/args.h"
#include "app/startup.h"
#include "console/gtk/gio_media_ejector.h"
#include "console/gtk/gtk_display.h"

int main(int argc, char** argv) {
    const qv::ProgramArgs args = qv::parse_args(argc, argv);
    if (args.exit_now) {
        std::fputs(args.message.c_str(), stdout);
        return args.exit_status;
    }
    // GTK sees its own options only: a directory or file name given to one
    // of qv's options must never be read as one of GTK's.
    std::vector<char*> toolkit_argv{argv[0]};
    for (const std::string& arg : args.toolkit_args)
        toolkit_argv.push_back(const_cast<char*>(arg.c_str()));
    toolkit_argv.push_back(nullptr);
    int toolkit_argc = static_cast<int>(toolkit_argv.size()) - 1;
    char** toolkit_args = toolkit_argv.data();
    std::unique_ptr<qv::Display> display = qv::CreateGtkDisplay(toolkit_argc, toolkit_args);
    if (!display) {
        std::fputs("qv: cannot open the display\n", stderr);
        return 1;
    }
    GioMediaEjector ejector;
    install_media_ejector(&ejector);
    return qv::run_program(args, *display);
}
