// The keys of the commands that look at or change properties of entries
// and panels: attributes, case, dates, links, file information, directory
// compare, the information panel and mount points.  Bound in
// key_bindings.cpp and the menu table.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

int compare_directories_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int file_attrib_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int change_case_key(qv::MainLoop& loop, int key, const _MEVENT& event);
// Links to the entries in the other panel's directory.
int make_sym_links_key(qv::MainLoop& loop, int key, const _MEVENT& event);
int file_info_key(qv::MainLoop& loop, int key, const _MEVENT& event);
// File Date/Time, a command of the Files menu only.
int change_date_command(qv::MainLoop& loop, int side, int value);
// Ctrl-L: the information view of the other panel on or off (of the
// current one, off, when it is the information panel).
int info_panel_key(qv::MainLoop& loop, int key, const _MEVENT& event);
// Info in the Left or Right menu: that side's panel.
int info_panel_command(qv::MainLoop& loop, int side, int value);
// Ctrl-M, Ctrl-Shift-M (every mount) and Ctrl-R with CtrlRDriveChng: the
// mount-point chooser for the current panel; Alt-F1 / Alt-F2 for the left
// or right one.
int mount_point_key(qv::MainLoop& loop, int key, const _MEVENT& event);
