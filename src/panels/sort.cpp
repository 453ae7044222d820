#include "panels/sort.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "core/casefold.h"
#include "core/nls.h"
#include "panels/panel.h"

using qv::EntryComparator;
using qv::name_extension;
using qv::panel_name_order;
using qv::sort_entries;
using qv::SortCount;
using qv::SortExtension;
using qv::SortSize;
using qv::SortTime;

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

namespace qv {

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

}  // namespace qv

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

// Sorting with precomputed keys.  Each entry gets the first 16 bytes of a
// byte string whose plain order is the order sorted by: the sort class,
// then the key of the order (the extension and a 0, the time or the size
// turned so that the later or larger comes first), then the name, each
// name character as its rank (one byte below 255, else 255 and four
// bytes), the end of a name as 0.  Comparing two such prefixes decides
// almost every comparison from the sorted array itself, without reading
// the entries or folding case; only equal prefixes fall to the comparator.
struct KeyedEntry {
    std::uint64_t high;  // bytes 0-7, the sort class in the top byte
    std::uint64_t low;   // bytes 8-15
    entry* e;
};

class KeyWriter {
public:
    explicit KeyWriter(const CUnicodeCaseFold& fold) : fold_(fold) {}

    bool full() const { return used_ == 16; }
    void byte(std::uint8_t b) {
        if (full())
            return;
        words_[used_ / 8] |= std::uint64_t(b) << (56 - 8 * (used_ % 8));
        ++used_;
    }
    // The n low bytes of v, the most significant first.
    void bytes(std::uint64_t v, int n) {
        while (n-- > 0)
            byte(static_cast<std::uint8_t>(v >> (8 * n)));
    }
    // The ranks of the name's characters up to and including its end.
    void name(const wchar_t* s) {
        for (; !full(); ++s) {
            const long long rank = name_rank(fold_, *s);
            if (rank < 0xFF) {
                byte(static_cast<std::uint8_t>(rank));
            } else {
                byte(0xFF);
                bytes(static_cast<std::uint64_t>(rank - 0xFF), 4);
            }
            if (*s == 0)
                return;
        }
    }
    KeyedEntry keyed(entry* e) const { return KeyedEntry{words_[0], words_[1], e}; }

private:
    const CUnicodeCaseFold& fold_;
    std::uint64_t words_[2] = {0, 0};
    int used_ = 0;
};

KeyedEntry keyed(const CUnicodeCaseFold& fold, entry* e, int order) {
    KeyWriter key(fold);
    key.byte(static_cast<std::uint8_t>(e->sort_class));
    switch (order) {
    case SortExtension:
        key.name(name_extension(e->name()));
        break;
    case SortTime:
        key.bytes(~(static_cast<std::uint64_t>(e->time.seconds) ^ (std::uint64_t(1) << 63)), 8);
        key.bytes(~static_cast<std::uint64_t>(e->time.nanoseconds), 4);
        break;
    case SortSize:
        key.bytes(~e->size, 8);
        break;
    }
    key.name(e->name());
    return key.keyed(e);
}

// Sorts by the order's keys, direction -1 reversing the order within each
// class.
void sort_by_keys(entry** entries, int count, int order, int direction) {
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    std::vector<KeyedEntry> keyed_entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        keyed_entries[i] = keyed(fold, entries[i], order);
    const EntryComparator compare = compfn[order];
    const bool reversed = direction < 0;
    std::sort(keyed_entries.begin(), keyed_entries.end(),
              [compare, reversed, direction](const KeyedEntry& a, const KeyedEntry& b) {
                  if ((a.high ^ b.high) >> 56)
                      return a.high < b.high;  // the classes
                  if (a.high != b.high)
                      return (a.high < b.high) != reversed;
                  if (a.low != b.low)
                      return (a.low < b.low) != reversed;
                  return compare(a.e, b.e, direction) < 0;
              });
    for (int i = 0; i < count; ++i)
        entries[i] = keyed_entries[i].e;
}

}  // namespace

namespace qv {

void sort_entries(entry** entries, int count, int sortby) {
    if (sortby < 0 || sortby >= SortCount)
        sortby = SortName;
    if (sortby % SortReverse == SortUnsorted || count < 2)
        return;
    sort_by_keys(entries, count, sortby % SortReverse, sortby < SortReverse ? 1 : -1);
}

}  // namespace qv

void sort_panel(PANEL* panel) { sort_entries(panel->entries.get(), panel->count, panel->sort_order); }
