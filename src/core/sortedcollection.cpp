/*
 * Keeps items in a pointer array, ordered by CompareKeys on KeyFromItem's key or, while unsorted_
 * is set, in arrival order. Lookups use bisection when sorted and a linear scan otherwise.
 * current_ is a cursor that lookups, insertions and FindFirst/FindNext move, and that GetCurrent,
 * RemoveCurrent and DestroyCurrent act on; duplicates_ decides whether an equal key is refused.
 */
#include "core/sortedcollection.h"

SortedCollection::SortedCollection(bool duplicates) : duplicates_(duplicates) {}

int SortedCollection::CompareWithItem(const void* key, int index) const {
    return CompareKeys(key, KeyFromItem(items_.At(index)));
}

// Returns 0 with pos at an equal item, else -1 with pos at the insertion point; among duplicates,
// bisection finds some equal item, not necessarily the first.
int SortedCollection::FindPosition(int& pos, const void* key) const {
    int count = items_.Count();
    if (unsorted_) {
        // Arrival order has no key order to bisect; look for an equal key.
        for (int i = 0; i < count; ++i) {
            if (CompareWithItem(key, i) == 0) {
                pos = i;
                return 0;
            }
        }
        pos = count;
        return -1;
    }
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        int c = CompareWithItem(key, middle);
        if (c == 0) {
            pos = middle;
            return 0;
        }
        if (c < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    // Example with keys 10, 20, 30 and key 25: middle 1 (20) moves low to 2, then middle 2 (30)
    // moves high to 1, so pos is 2, just before 30.
    pos = low;
    return -1;
}

void SortedCollection::InsertAt(int index, void* p) {
    items_.Insert(index, p);
    current_ = index;
}

int SortedCollection::AddItem(void* p) {
    // Unsorted with duplicates needs no lookup; unsorted without duplicates still scans so that an
    // equal key can be refused.
    if (unsorted_ && duplicates_) {
        InsertAt(items_.Count(), p);
        return 0;
    }
    int pos;
    bool found = FindPosition(pos, KeyFromItem(p)) == 0;
    if (found && !duplicates_)
        return -1;
    InsertAt(unsorted_ ? items_.Count() : pos, p);
    return 0;
}

void* SortedCollection::AtOrNull(int index) {
    current_ = index;
    return GetCurrent();
}

void* SortedCollection::FindItem(const void* key) {
    int pos;
    if (FindPosition(pos, key) != 0) {
        // A miss still moves current_ to the insertion point, so GetCurrent then gives the first
        // greater item in sorted order.
        current_ = pos;
        return nullptr;
    }
    return AtOrNull(pos);
}

void* SortedCollection::FindGreaterEqual(const void* key) {
    int pos;
    FindPosition(pos, key);  // an equal item, or the insertion point: the first greater
    return AtOrNull(pos);
}

void* SortedCollection::FindLessEqual(const void* key) {
    int pos;
    if (FindPosition(pos, key) == 0)
        return AtOrNull(pos);
    return AtOrNull(pos - 1);  // just before the insertion point: the last smaller
}

void* SortedCollection::FindFirst() { return AtOrNull(0); }

void* SortedCollection::FindNext() {
    if (current_ < items_.Count())
        ++current_;
    return GetCurrent();
}

void* SortedCollection::GetCurrent() const { return items_.Valid(current_) ? items_.At(current_) : nullptr; }

void* SortedCollection::operator[](int i) { return AtOrNull(i); }

const void* SortedCollection::operator[](int i) const { return items_.Valid(i) ? items_.At(i) : nullptr; }

void* SortedCollection::RemoveCurrent() { return items_.Valid(current_) ? items_.Remove(current_) : nullptr; }

void SortedCollection::DestroyCurrent() {
    if (void* item = RemoveCurrent())
        DestroyItem(item);
}

void SortedCollection::DestroyAll() {
    int n = items_.Clear();
    current_ = -1;
    for (int i = 0; i < n; ++i)
        DestroyItem(items_.Data()[i]);
}
