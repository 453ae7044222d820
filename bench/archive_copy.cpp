// F5 between a ZIP panel and a directory panel, on a headless screen, the
// way the program runs it (the archiver in the pseudo-terminal), and exits:
// the qv side of bench/archive_copy.sh.
//
//     archive_copy extract ARCHIVE MEMBER_DIRECTORY TARGET_DIRECTORY [-n]
//     archive_copy add SOURCE_PARENT SOURCE_NAME ARCHIVE [-n]
//
// Exits 0 when the command left nothing tagged.  With -n everything but
// the F5 itself is done (start-up, reading the panels and the archive),
// which the script subtracts.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/archiver_defaults.h"
#include "archive/archive_commands.h"
#include "headless_program.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"
#include "panels/selection.h"
#include "tui/config.h"

namespace {

Westring real(const char* path) {
    char resolved[PATH_MAX];
    if (!realpath(path, resolved)) {
        std::perror(path);
        std::exit(2);
    }
    return Westring(resolved);
}

// The cursor on name, tagged.
void tag_name(PANEL& panel, const Westring& name) {
    goto_fname(&panel, name.c_str());
    tag(&panel, panel.current_index(), qv::TagOn);
}

void enter_archive_file(PANEL& panel, const Westring& archive) {
    goto_fname(&panel, archive.filename().c_str());
    if (!enter_archive(panel)) {
        std::fprintf(stderr, "not an archive\n");
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s extract|add ...\n", argv[0]);
        return 2;
    }
    HeadlessProgram program;
    InitializeArchivers(config.Archiver);
    const std::string mode = argv[1];
    const bool copy = !(argc > 5 && std::string(argv[5]) == "-n");
    if (mode == "extract") {
        const Westring archive = real(argv[2]);
        qv::init_panels(archive.path(), real(argv[4]));
        enter_archive_file(panel_base[0], archive);
        tag_name(panel_base[0], Westring(argv[3]));
        const Westring target = real(argv[4]);
        if (!copy)
            return 0;
        archive_copy_move(panel_base, 0, false, &target);
    } else {
        const Westring archive = real(argv[4]);
        qv::init_panels(real(argv[2]), archive.path());
        enter_archive_file(panel_base[1], archive);
        tag_name(panel_base[0], Westring(argv[3]));
        const Westring target = panel_base[1].path;
        if (!copy)
            return 0;
        archive_copy_move(panel_base, 0, false, &target);
    }
    const int left = panel_base[0].tagged_count;
    std::printf("%d left tagged\n", left);
    return left == 0 ? 0 : 1;
}
