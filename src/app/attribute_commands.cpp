/*
 * Handlers for the keys and menu entries that look at or change entry and panel properties, each
 * returning RepaintNone. Commands that change entries first check that the current panel is
 * visible, lists files and is not inside an archive, and silently do nothing otherwise. The
 * panel-choosing handlers derive a side from the key or the menu's side and pass it to the panels
 * code.
 */
#include "app/attribute_commands.h"

#include "app/mainloop.h"
#include "console/keys.h"
#include "fileops/change_case.h"
#include "fileops/change_date.h"
#include "fileops/directory_compare.h"
#include "fileops/file_attrib.h"
#include "fileops/file_info.h"
#include "fileops/sym_links.h"
#include "panels/info_panel.h"
#include "panels/mount_points.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "tui/config.h"

using qv::current_panel;
using qv::MainLoop;
using qv::other_panel;
using qv::RepaintNone;

int compare_directories_key(MainLoop&, int, const _MEVENT&) {
    directory_compare();
    return RepaintNone;
}

namespace {

// The commands that change entries work on the file system, not inside
// archives nor on the information panel.
bool file_system_panel(const PANEL& p) { return p.visible && p.is_file_list() && !p.archive; }

}  // namespace

int file_attrib_key(MainLoop&, int, const _MEVENT&) {
    if (file_system_panel(current_panel()))
        file_attrib(&current_panel());
    return RepaintNone;
}

int change_case_key(MainLoop&, int, const _MEVENT&) {
    if (file_system_panel(current_panel()))
        change_case(&current_panel());
    return RepaintNone;
}

int change_date_command(MainLoop&, int, int) {
    if (file_system_panel(current_panel()))
        change_date(&current_panel());
    return RepaintNone;
}

// The other panel only supplies the directory the links go into, so it is checked for being an
// archive but not for being a visible file list.
int make_sym_links_key(MainLoop&, int, const _MEVENT&) {
    PANEL& p = current_panel();
    const PANEL& destination = other_panel(p);
    if (file_system_panel(p) && !destination.archive)
        MakeSymLinks(p, destination.path);
    return RepaintNone;
}

int file_info_key(MainLoop&, int, const _MEVENT&) {
    const PANEL& p = current_panel();
    if (file_system_panel(p) && p.current())
        FileInfo(p.full_path(p.current()->name()));
    return RepaintNone;
}

int info_panel_key(MainLoop&, int, const _MEVENT&) {
    // In both info handlers, info_panel changes the panel opposite the side it is given. With the
    // left panel current (0) and not the information panel, side 0 turns the right one's view on
    // or off. When the current panel is the information panel, side 1 turns that left panel off.
    const int side = current_panel().panel_type == qv::InfoPanel ? 1 - currpanel : currpanel;
    info_panel(panel_base, side);
    return RepaintNone;
}

int info_panel_command(MainLoop&, int side, int) {
    info_panel(panel_base, 1 - side);
    return RepaintNone;
}

// Ctrl-R is a mount-point key only when CtrlRDriveChng is set; otherwise it is ignored here.
int mount_point_key(MainLoop&, int key, const _MEVENT&) {
    if (key == kbCtrlR && !config.CtrlRDriveChng)
        return RepaintNone;
    const int side = key == kbAltF1 ? 0 : key == kbAltF2 ? 1 : currpanel;
    PANEL& p = panel_base[side];
    if (!p.visible || !p.is_file_list())
        return RepaintNone;
    // Ctrl-Shift-M is the only key that asks for every mount. The cursor is redrawn only when the
    // chooser reports a choice.
    if (ChooseMountPoint(p, key == kbCtrlShiftM))
        show_cursor(panel_base, currpanel, true);
    return RepaintNone;
}
