/*
 * Keeps a heap array of void pointers. When an insert finds it full, it copies the array into a
 * larger block. Remove shifts later entries down, and Clear only resets the count, so the old
 * pointers stay in place.
 */
#include "core/pointerarray.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace qv {

PointerArray::PointerArray(int initialCapacity)
    : capacity_(initialCapacity > 0 ? initialCapacity : 1), items_(new void*[capacity_]) {}

PointerArray::~PointerArray() { delete[] items_; }

int PointerArray::GrownCapacity(int capacity) {
    std::int64_t grown = std::int64_t(capacity) * 13 / 10;
    // Below 4 the 13/10 product truncates to the same value (3*13/10 = 3), so one is added
    // instead. The 64-bit arithmetic keeps the product from overflowing int.
    if (grown <= capacity)
        grown = std::int64_t(capacity) + 1;
    return grown > INT_MAX ? INT_MAX : int(grown);
}

void PointerArray::Insert(int index, void* p) {
    if (count_ == capacity_) {
        int grown = GrownCapacity(capacity_);
        void** bigger = new void*[grown];
        std::memcpy(bigger, items_, sizeof(void*) * count_);
        delete[] items_;
        items_ = bigger;
        capacity_ = grown;
    }
    std::memmove(items_ + index + 1, items_ + index, sizeof(void*) * (count_ - index));
    items_[index] = p;
    ++count_;
}

void* PointerArray::Remove(int index) {
    void* p = items_[index];
    std::memmove(items_ + index, items_ + index + 1, sizeof(void*) * (count_ - index - 1));
    --count_;
    return p;
}

int PointerArray::Clear() {
    int n = count_;
    count_ = 0;
    return n;
}

}  // namespace qv
