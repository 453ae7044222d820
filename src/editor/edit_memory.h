// What the editor remembers of each file for the rest of the run, in the
// record the viewer keeps too: where the cursor was, the bookmarks, undo
// and redo.  The record holds the file's size and modification time, and
// is used on a later load only while both still match: undo steps and
// bookmarks of a file someone else changed would point at the wrong text.
#pragma once

#include <array>

#include "editor/edit_file_io.h"
#include "editor/undo.h"
#include "viewer/file_status.h"

class CTextFile;

struct EditorRecord : EditorMemory {
    FileStamp stamp;
    int topLine = 0, cursorRow = 0, cursorCol = 0, leftCol = 0;
    TUndoStack undo, redo;
    std::array<TextPos, 10> bookmarks;
};

// The editor's record of path when it still describes the file as it is
// (stamp), else null.
const EditorRecord* FindEditorRecord(const Westring& path, const FileStamp& stamp);
// Before the file is opened: the encoding remembered for it, when the
// record still matches the file (or the viewer fixed one).
void PresetFormat(const Westring& path, const FileStamp& stamp, CTextFile& file);
