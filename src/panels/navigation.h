// Moving between the panels and between directories: the current panel,
// changing into a directory or to its parent with the cursor positions
// remembered per directory, the history of directories left, the
// process's working directory, swapping the panels and re-reading both
// after a command.
#pragma once

#include "core/stringcollections.h"
#include "core/westring.h"
#include "panels/panel.h"

namespace qv {
// Directories the user left, oldest first, no two the same (exact names),
// at most DirectoryHistoryLimit.
constexpr int DirectoryHistoryLimit = 100;
}  // namespace qv
extern WestringStore DirectoryHistory;
namespace qv {
// Moves dir to the end of the history, dropping the oldest beyond the limit.
void remember_directory(const Westring& dir);
}  // namespace qv

// Makes side (0 left, 1 right) the current panel when it is not already:
// repaints both title lines, sets the window title and the process's
// working directory.
void make_curr(int side);

// The directory the process works in for this panel: inside archives the
// directory that holds the outermost archive file, otherwise its path.
Westring GetWD(const PANEL& panel);
namespace qv {
// Sets the process's working directory for the current panel (or for the
// other one when the current shows information or a tree) and records the
// side in StartupSide.
void follow_current_directory();
}  // namespace qv

// Enters name below the panel's path ("..": the parent; empty: re-reads the
// path).  Without keep_tags the tags go.  top >= 0 places top and cursor
// afterwards instead of the automatic placement.
void change_dir(int side, const Westring& name, bool keep_tags = false, int top = -1, int cursor = 0);

namespace qv {
// Goes to the parent with the cursor on the directory left, on the page it
// was seen on when the panel last entered it.
void go_up(PANEL& panel);
}  // namespace qv

// Points the panel at a directory: an absolute path as it stands, a
// relative one (typed text) resolved against the panel's path.  False, with
// the panel unchanged, when it is no directory.  The caller reads the
// panel (change_dir with an empty name).  Inside an archive a path to a
// level the archive lists is a directory too.
bool ChangeVirtualWD(PANEL& panel, const Westring& path);

namespace qv {
// Re-reads the panel at its path and repaints it when visible.
void reread_panel(PANEL& panel);

// Enters the directory under the cursor ("..": the parent); false when the
// entry is no directory.  The caller repaints.
bool enter_current_directory(PANEL& panel);

// Opens the file under the cursor as an archive and enters its root;
// false when it is no archive.  Inside an archive the file is extracted
// first and the archive it holds opened from the copy.
bool enter_archive(PANEL& panel);

// Ctrl-G: when the entry under the cursor is a symbolic link, goes to its
// target: into it when it is a directory, else to its directory with the
// cursor on it.  False when there is no link or its target is gone.
bool goto_link_target(PANEL& panel);

// Paints the panel, with the cursor bar when it is the current one.
void repaint_panel(PANEL& panel);
}  // namespace qv

// Re-reads both panels after a command: visible file lists now, hidden ones
// when next shown; an info panel follows its neighbour.
void panel_refresh();
