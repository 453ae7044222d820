// The commands that change archives through their archivers: copying and
// moving between an archive panel and another panel, deleting members,
// making a new archive, and reading an archive again afterwards.
#pragma once

#include "core/westring.h"

struct PANEL;
class Archive;

// The archive the panel browses, or null in the file system.
Archive* panel_archive(PANEL& panel);

// Reads the panel's archive again: 0, or -1 when it can no longer be read
// and the panel has left it for the directory that holds it.
int ArchiveReload(PANEL& panel);

// F5 (move false) and F6 from panels[source] to the other panel when
// either shows an archive: extracting from it or adding to it.
// A target given skips the dialog.
void archive_copy_move(PANEL* panels, int source, bool move, const Westring* target = nullptr);

// Deletes the tagged members (or the current one) of the panel's archive,
// after the delete command's confirmation.
void ArchiveDelete(PANEL& panel);

// "Compress Files": a new archive of the tagged files (or the current
// one) of a file-system panel.  0, or -1 when nothing was made.
int MakeArchive(PANEL& panel);
// The archive named name (resolved against the panel's directory) of type
// made from the panel's tagged files, without the dialog.
int make_archive(PANEL& panel, Westring name, int type);
