#include "app/startup.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/configure.h"
#include "app/exit_script.h"
#include "app/mainloop.h"
#include "app/screen_size.h"
#include "console/console.h"
#include "console/events.h"
#include "core/numfmt.h"
#include "core/shared_dirs.h"
#include "editor/editor.h"
#include "exec/history.h"
#include "exec/history_window.h"
#include "exec/tmp_files.h"
#include "fileops/copy_dialog.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "panels/tree_popup.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/help.h"
#include "tui/keybar.h"
#include "tui/program_files.h"
#include "tui/title.h"
#include "viewer/file_viewer.h"

namespace {

constexpr int CursorShown = 15;

Westring from_os(const std::string& path) {
    Westring s;
    s.FromUTF8(path.c_str());
    return s;
}

}  // namespace

namespace qv {

std::vector<std::string> window_icons() {
    const std::string theme = std::string(shared_dirs.icons) + "/";
    return {theme + "16x16/apps/quivel.png", theme + "scalable/apps/quivel.svg"};
}

void finish_session(const std::string& exit_script) {
    if (config.AutoSave)
        save_config();
    // Inside an archive the shell goes where the outermost archive file is,
    // which only the open archive knows.
    const Westring exit_directory = GetWD(current_panel());
    reset_panels();
    CleanupTmpFiles();
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    console->Clear(0, rows - 2, cols, 2, config.Colours[CommandLineColour]);
    console->SetCursorType(CursorShown);
    set_title(oldtitle);
    console->SetCursorPos(0, rows - 1);
    if (!exit_script.empty()) {
        if (int err = write_exit_script(exit_script, exit_directory.ToUTF8().c_str()))
            std::fprintf(stderr, "qv: %s: %s\n", exit_script.c_str(), std::strerror(err));
    }
}

Program::Program(const ProgramArgs& args, Display& display)
    : args_(args), console_(std::make_unique<CConsole>(display)) {
    // A file growing past the size limit must fail with EFBIG, which every
    // writer handles, instead of killing the program half-way through a
    // save.
    signal(SIGXFSZ, SIG_IGN);
    console = console_.get();
    console->SetIcons(window_icons());
    install_upper_layers(&layers_);
    break_status = 0;
    key_bar = 0;
    alt_on = 0;
    lastShiftState = 0;
    get_screen_size();

    country_info(config.CodePage);
    config.ini_file = from_os(args_.ini_file);
    configure(false);  // also sizes the console and sets its code page
    load_help(QVFilename(QVHelpFile));

    // The viewer or the editor alone reads no panels; it ends the program
    // when it closes.
    if (args_.has_view || args_.has_edit)
        return;
    init_history(QVFilename(QVHistory));
    copy_target_pickers().history = [](Westring& target) {
        target = DirHistorySelect();
        return !target.empty();
    };
    copy_target_pickers().tree = pick_directory_from_tree;
    init_panels(from_os(args_.left_dir), from_os(args_.right_dir));
    loop_ = std::make_unique<MainLoop>();
    set_title();
}

Program::~Program() {
    reset_panels();
    install_upper_layers(nullptr);
    if (console == console_.get())
        console = nullptr;
}

int Program::Run() {
    if (args_.has_view || args_.has_edit) {
        RunViewer();
        return 0;
    }
    loop_->Run();
    finish_session(args_.exit_script);
    hide_clock();
    console = nullptr;
    console_.reset();
    return 0;
}

// The viewer, then the editor, when both were named.  Nothing is saved:
// neither changes settings worth keeping.
void Program::RunViewer() {
    if (args_.has_view) {
        const Westring path = from_os(args_.view_file);
        set_title(path);
        view(path, -1);
    }
    if (args_.has_edit) {
        const Westring path = from_os(args_.edit_file);
        set_title(path);
        edit(path);
    }
    console->SetCursorType(CursorShown);
    console->SetCursorPos(0, console->Rows() - 1);
    hide_clock();
    console = nullptr;
    console_.reset();
}

int run_program(const ProgramArgs& args, Display& display) {
    Program program(args, display);
    return program.Run();
}

}  // namespace qv
