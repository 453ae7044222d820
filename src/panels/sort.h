// The orders of a panel: by name, extension, time or size, or as listed,
// each also reversed.  Every order keeps ".." first, then directories, then
// hidden files, then the other files; the reversal applies within a class.
#pragma once

#include "panels/entry.h"
#include "tui/config.h"

struct PANEL;

namespace qv {
// The file-name order of the panels (case never decides; "_" sorts before
// every other character but after the end of a name), made a strict total
// order so that the sorting algorithm can rely on it.
int panel_name_order(const wchar_t* a, const wchar_t* b);
}  // namespace qv

// Comparators over two entries: negative, 0 or positive.  Ties within a
// name order fall to the exact name, so every sort is repeatable.
// direction is +1 for the orders 0..4 and -1 for the reversed ones; it
// turns the order within a class, never the order of the classes.
int comp_name(const entry* a, const entry* b, int direction);
int comp_ext(const entry* a, const entry* b, int direction);
int comp_time(const entry* a, const entry* b, int direction);
int comp_size(const entry* a, const entry* b, int direction);
int comp_none(const entry* a, const entry* b, int direction);
// Exact comparison of the names (the tag restoration of a re-read).
int comp_unique(const entry* a, const entry* b);

namespace qv {
using EntryComparator = int (*)(const entry*, const entry*, int direction);
}  // namespace qv
// The comparator of each sort order 0..9 (5..9 repeat 0..4).
extern const qv::EntryComparator compfn[qv::SortCount];

namespace qv {
// The extension of a name: the text after its last "."; empty when none.
const wchar_t* name_extension(const wchar_t* name);

// Sorts count entries by the order sortby; the unsorted orders (4 and 9)
// and fewer than two entries leave them as they are.
void sort_entries(entry** entries, int count, int sortby);
}  // namespace qv
// Sorts a panel's entries by its sort order.
void sort_panel(PANEL* panel);
