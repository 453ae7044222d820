// Undo and redo: each edit records the text it removed and where the text
// it inserted now lies, so one operation reverses any edit (remove the
// inserted range, put the removed text back).  Positions are 64-bit, so a
// record stays exact for any line length.
#pragma once

#include <cstdint>
#include <deque>

#include "editor/edit_buffer.h"

struct UndoItem {
    TextBlock removed;
    TextPos before;  // the cursor before the edit
    TextPos after;   // and after it
    TextPos insertedStart, insertedEnd;
    std::uint32_t flags = 0;  // byte 0: cursor at the end of the range; byte 1: range selected
};

// The newest items, at most Limit; pushing onto a full stack drops the
// oldest.  Items are never merged: each typed character is one.
class TUndoStack {
public:
    static constexpr int Limit = 1000;

    void Push(UndoItem item);
    // A copy of the newest item; -1 when the stack is empty.
    int Top(UndoItem& item) const;
    // Drops the newest item; -1 when the stack is empty.
    int Discard();
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }

private:
    std::deque<UndoItem> items_;
};
