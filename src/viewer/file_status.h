// What the viewer and the editor remember about each file they showed,
// for the rest of the run: where it was left and in which encoding it was
// read.
#pragma once

#include <cstdint>
#include <memory>

#include "core/sortedcollection.h"
#include "core/westring.h"

// The encoding of a record that the user has not fixed (the file's own
// format is detected again).
constexpr int FormatNotFixed = 6;

// What the editor keeps of a file (cursor, bookmarks, undo and redo); the
// editor derives its record from this.
struct EditorMemory {
    virtual ~EditorMemory() = default;
};

struct HISTREC {
    Westring fileName;  // full path
    // The offset of the viewer's top line, -1 when none is stored.
    // 64-bit: a file of any size reopens where it was left.
    std::int64_t viewTop = -1;
    // The editor's top line index; without a stored offset the viewer
    // skips this many lines.
    int editTopLine = 0;
    int format = FormatNotFixed;  // EFileFormat
    int codePage = 0;
    std::unique_ptr<EditorMemory> editor;
};

// The records by full path, compared exactly: two names that differ only
// in case are two files.
class FileStatusStore : public TSortedCollection<HISTREC, Westring> {
public:
    const Westring* KeyOf(const HISTREC* item) const override { return &item->fileName; }
    int compare(const Westring* a, const Westring* b) const override;

    // The record of a path, or null.
    HISTREC* Find(const Westring& path) { return FindItem(path); }
    // The record of a path, made (with nothing stored) when there is none.
    HISTREC& Get(const Westring& path);
};

// The one store of the process, shared by the viewer and the editor.
extern FileStatusStore fileStatusStore;
