/*
 * Stores cloned highlighter states by offset. An item the collection refuses is deleted, so the
 * state already stored there is kept.
 */
#include "viewer/syntax_state_store.h"

void CSyntaxStateStore::Store(std::int64_t offset, const SyntaxHighlighterState* state) {
    auto* item = new TPositionSyntaxState{offset, state ? state->Clone() : nullptr};
    if (AddItem(item) != 0)
        delete item;
}

void CSyntaxStateStore::Reset() {
    DestroyAll();
    Store(0, nullptr);
}
