#include "app/program_layers.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "panels/panel.h"

extern char** environ;

namespace qv {

void ProgramLayers::read_tree_view(PANEL& panel) {
    panel.clear_listing();
    panel.top = 0;
    panel.cursor = 0;
}

void ProgramLayers::load_tree(PANEL&) {}

void ProgramLayers::check_tree(PANEL&, std::uint64_t) {}

bool ProgramLayers::known_total(PANEL&, const Westring&, std::uint64_t&) { return false; }

bool ProgramLayers::tree_row_folded(const entry&) { return false; }

Westring ProgramLayers::tree_row_path(PANEL& panel, const entry& row) { return panel.full_path(row.name()); }

void ProgramLayers::paint_info(PANEL&) {}

void ProgramLayers::update_info(PANEL&) {}

Westring ProgramLayers::expand_variables(const Westring& path) { return path; }

int ProgramLayers::run_command(const Westring& command) {
    const Estring line = command.ToUTF8();
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* argv[] = {shell, option, const_cast<char*>(line.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, shell, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

bool ProgramLayers::holds_window_title() { return false; }

}  // namespace qv
