// The highlighter's states at line starts, by file offset, so that showing
// a page far into a file colours from the nearest known state instead of
// from the start.
#pragma once

#include <cstdint>
#include <memory>

#include "core/sortedcollection.h"
#include "viewer/line_colouring.h"

struct TPositionSyntaxState {
    std::int64_t offset;
    std::unique_ptr<SyntaxHighlighterState> state;  // null: the start of a file
};

class CSyntaxStateStore : public TSortedCollection<TPositionSyntaxState, std::int64_t> {
public:
    const std::int64_t* KeyOf(const TPositionSyntaxState* item) const override { return &item->offset; }
    int compare(const std::int64_t* a, const std::int64_t* b) const override {
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }

    // Keeps a copy of state at offset; a state already stored there stays.
    void Store(std::int64_t offset, const SyntaxHighlighterState* state);
    // Empties the store and puts the start state at offset 0.
    void Reset();
};
