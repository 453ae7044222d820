/*
 * Keeps one cursor position per path in a sorted collection ordered by fncompare. Storing a path
 * that is already known overwrites its record rather than adding a second one.
 */
#include "panels/position_stack.h"

#include "core/nls.h"

int CPosStack::compare(const Westring* a, const Westring* b) const {
    return fncompare(a->c_str(), b->c_str());
}

void CPosStack::Store(const Westring& path, int top, const Westring& name) {
    if (TPanelPosition* known = FindItem(path)) {
        known->top = top;
        known->name = name;
        return;
    }
    AddItem(new TPanelPosition{path, top, name});
}

const TPanelPosition* CPosStack::Find(const Westring& path) { return FindItem(path); }
