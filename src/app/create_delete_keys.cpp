/*
 * Main-loop key handlers that check the current panel, then pass it to the file-operation layer.
 * Every one returns RepaintNone.
 */
#include "app/create_delete_keys.h"

#include "app/mainloop.h"
#include "fileops/delete_command.h"
#include "fileops/launcher.h"
#include "fileops/make_dir.h"
#include "panels/panel.h"

using qv::current_panel;
using qv::MainLoop;
using qv::RepaintNone;

namespace {

// The commands work on directories of the file system; archive members
// and the information panel are other layers' business.
bool file_system_panel(const PANEL& p) { return p.visible && p.is_file_list() && !p.archive; }

}  // namespace

int make_directory_key(MainLoop&, int, const _MEVENT&) {
    // Inside an archive F7 does nothing.
    if (!current_panel().archive)
        make_dir(currpanel);
    return RepaintNone;
}

int delete_key(MainLoop&, int, const _MEVENT&) {
    const PANEL& p = current_panel();
    // F8 serves any visible file list, whether archive or not. A hidden panel, or one that is no
    // file list, is left alone.
    if (file_system_panel(p) || (p.visible && p.is_file_list() && p.archive))
        file_delete(&current_panel());
    return RepaintNone;
}

int delete_typed_name_key(MainLoop&, int, const _MEVENT&) {
    // Shift-F8 is refused only inside an archive; visibility is not checked.
    if (!current_panel().archive)
        file_delete_single(&current_panel());
    return RepaintNone;
}

int make_launchers_key(MainLoop&, int, const _MEVENT&) {
    // Launchers need a visible file list outside an archive.
    if (file_system_panel(current_panel()))
        create_object(&current_panel());
    return RepaintNone;
}
