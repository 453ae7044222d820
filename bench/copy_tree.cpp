// Copies what a directory holds into another directory the way F5 does
// with every entry tagged, on a headless screen, and exits: the qv side of
// bench/copy.sh.
//
//     copy_tree SOURCE_DIRECTORY TARGET_DIRECTORY
//
// Exits 0 when every entry was copied.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "fileops/file_copy_move.h"
#include "headless_program.h"
#include "panels/panel.h"
#include "panels/panel_setup.h"
#include "panels/selection.h"
#include "tui/config.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIRECTORY TARGET_DIRECTORY\n", argv[0]);
        return 2;
    }
    HeadlessProgram program;

    char source_dir[PATH_MAX];
    char target_dir[PATH_MAX];
    if (!realpath(argv[1], source_dir) || !realpath(argv[2], target_dir)) {
        std::perror("realpath");
        return 2;
    }
    qv::init_panels(Westring(source_dir), Westring(target_dir));
    PANEL& source = panel_base[0];
    tag_all(&source, qv::TagOn, true);
    const int tagged = source.tagged_count;
    const Westring target = Westring(target_dir).AppendBackslash();
    file_copy_move(0, 0, &target);
    const int left = source.tagged_count;
    std::printf("%d entries copied, %d left\n", tagged - left, left);
    std::fflush(stdout);
    return tagged > 0 && left == 0 ? 0 : 1;
}
