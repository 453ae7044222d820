// The growable array of item pointers under ObjectStore and
// SortedCollection.  It owns the array, not the items.
#pragma once

namespace qv {
class PointerArray {
public:
    explicit PointerArray(int initialCapacity);
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;
    ~PointerArray();

    // A full array grows to 13/10 of its size (10, 13, 16, 20, 26, ...),
    // and always by at least one.
    static int GrownCapacity(int capacity);

    // Inserts p at index (0..count), moving later pointers up.
    void Insert(int index, void* p);
    // Removes and returns the pointer at index (0..count-1).
    void* Remove(int index);
    // Forgets every pointer (count 0) and returns the old count; the
    // pointers stay readable through Data() until the next Insert.
    int Clear();

    void* At(int index) const { return items_[index]; }
    bool Valid(int index) const { return index >= 0 && index < count_; }
    void* const* Data() const { return items_; }
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }

private:
    int count_ = 0;
    int capacity_;
    void** items_;
};

// Walks stored pointers as T*: the range-for of the typed containers.
template <typename T>
class PointerIterator {
public:
    explicit PointerIterator(void* const* p) : p_(p) {}
    T* operator*() const { return static_cast<T*>(*p_); }
    PointerIterator& operator++() {
        ++p_;
        return *this;
    }
    bool operator==(const PointerIterator& o) const { return p_ == o.p_; }

private:
    void* const* p_;
};
}  // namespace qv
