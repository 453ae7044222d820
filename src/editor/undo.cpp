/*
 * Holds at most Limit undo items with the newest at the back, and Push drops the front item when
 * full.
 */
#include "editor/undo.h"

void TUndoStack::Push(UndoItem item) {
    if (Count() >= Limit)
        items_.pop_front();
    items_.push_back(std::move(item));
}

int TUndoStack::Top(UndoItem& item) const {
    if (items_.empty())
        return -1;
    item = items_.back();
    return 0;
}

int TUndoStack::Discard() {
    if (items_.empty())
        return -1;
    items_.pop_back();
    return 0;
}
