#include "panels/sort.h"

#include <algorithm>
#include <cwchar>

#include "core/casefold.h"
#include "core/nls.h"
#include "panels/panel.h"

namespace {

// The rank of one character in the name order: the end of a name, then
// "_", then every other character by its upper case.  Unlike a rank that
// gives "_" the value of some other character, this one never lets two
// different upper cases tie, so the order stays transitive for any name.
inline long long name_rank(const CUnicodeCaseFold& fold, wchar_t c) {
    if (c == 0)
        return 0;
    const wchar_t upper = fold.toupper(c);
    if (upper == L'_')
        return 1;
    return 2 + static_cast<long long>(static_cast<std::uint32_t>(upper));
}

inline int sign(long long v) { return (v > 0) - (v < 0); }

int class_order(const entry* a, const entry* b) { return a->sort_class - b->sort_class; }

// By name, the exact name breaking ties between names that differ only in case.
int name_then_exact(const entry* a, const entry* b) {
    if (int c = panel_name_order(a->name(), b->name()))
        return c;
    return fncompare(a->name(), b->name());
}

}  // namespace

int panel_name_order(const wchar_t* a, const wchar_t* b) {
    // Equal characters rank equally: skip them without folding (names in
    // one directory often share long beginnings).
    while (*a == *b && *a != 0) {
        ++a;
        ++b;
    }
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    for (;; ++a, ++b) {
        const long long ra = name_rank(fold, *a);
        const long long rb = name_rank(fold, *b);
        if (ra != rb)
            return sign(ra - rb);
        if (ra == 0)
            return 0;
    }
}

const wchar_t* name_extension(const wchar_t* name) {
    const wchar_t* dot = std::wcsrchr(name, L'.');
    return dot != nullptr ? dot + 1 : name + std::wcslen(name);
}

int comp_name(const entry* a, const entry* b, int direction) {
    if (int c = class_order(a, b))
        return c;
    return name_then_exact(a, b) * direction;
}

int comp_ext(const entry* a, const entry* b, int direction) {
    if (int c = class_order(a, b))
        return c;
    int c = panel_name_order(name_extension(a->name()), name_extension(b->name()));
    if (c == 0)
        c = name_then_exact(a, b);
    return c * direction;
}

int comp_time(const entry* a, const entry* b, int direction) {
    if (int c = class_order(a, b))
        return c;
    int c = 0;
    if (a->time != b->time)
        c = a->time > b->time ? -1 : 1;  // the later first
    if (c == 0)
        c = name_then_exact(a, b);
    return c * direction;
}

int comp_size(const entry* a, const entry* b, int direction) {
    if (int c = class_order(a, b))
        return c;
    int c = 0;
    if (a->size != b->size)
        c = a->size > b->size ? -1 : 1;  // the larger first
    if (c == 0)
        c = name_then_exact(a, b);
    return c * direction;
}

int comp_none(const entry* a, const entry* b, int direction) { return comp_name(a, b, direction); }

int comp_unique(const entry* a, const entry* b) { return fncompare(a->name(), b->name()); }

const EntryComparator compfn[SortCount] = {comp_name, comp_ext, comp_time, comp_size, comp_none,
                                           comp_name, comp_ext, comp_time, comp_size, comp_none};

namespace {

// One instance per comparator, so that the comparison inlines into the sort.
template <EntryComparator compare>
void sort_by(entry** entries, int count, int direction) {
    std::sort(entries, entries + count,
              [direction](const entry* a, const entry* b) { return compare(a, b, direction) < 0; });
}

}  // namespace

void sort_entries(entry** entries, int count, int sortby) {
    if (sortby < 0 || sortby >= SortCount)
        sortby = SortName;
    if (sortby % SortReverse == SortUnsorted || count < 2)
        return;
    const int direction = sortby < SortReverse ? 1 : -1;
    switch (sortby % SortReverse) {
    case SortName:
        sort_by<comp_name>(entries, count, direction);
        break;
    case SortExtension:
        sort_by<comp_ext>(entries, count, direction);
        break;
    case SortTime:
        sort_by<comp_time>(entries, count, direction);
        break;
    case SortSize:
        sort_by<comp_size>(entries, count, direction);
        break;
    }
}

void sort_panel(PANEL* panel) { sort_entries(panel->entries.get(), panel->count, panel->sort_order); }
