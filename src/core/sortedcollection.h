// SortedCollection: an owning array of item pointers kept in key order and
// searched by bisection.
//
// A subclass says what the key of an item is (KeyFromItem), how two keys
// order (CompareKeys) and how an item is freed (DestroyItem);
// TSortedCollection does all three for typed items.  With duplicates off an
// item whose key is already present is refused; in unsorted mode items are
// appended in arrival order and searches fall back to a linear scan for an
// equal key.  Not thread-safe.
#pragma once

#include "core/pointerarray.h"

class SortedCollection {
public:
    static constexpr int InitialCapacity = 100;

    explicit SortedCollection(bool duplicates = false);
    SortedCollection(const SortedCollection&) = delete;
    SortedCollection& operator=(const SortedCollection&) = delete;
    // Frees the pointer array only; concrete collections call DestroyAll in
    // their own destructors (the base cannot reach the derived DestroyItem).
    virtual ~SortedCollection() = default;

    virtual const void* KeyFromItem(const void* item) const = 0;
    // Negative, 0 or positive as key1 orders before, with or after key2.
    virtual int CompareKeys(const void* key1, const void* key2) const = 0;
    virtual void DestroyItem(void* item) = 0;

    // 0 when stored (the collection owns p), -1 when an item with an equal
    // key exists and duplicates are off (the caller keeps p).  Current
    // becomes the new item's index.
    int AddItem(void* p);

    // 0 and the index of an item with an equal key, or -1 and the index at
    // which the key would be inserted.
    int FindPosition(int& pos, const void* key) const;

    // Each sets current to the item it returns (or to where the search
    // ended) and returns null when there is no such item.
    void* FindItem(const void* key);          // equal key
    void* FindGreaterEqual(const void* key);  // equal, else the next greater
    void* FindLessEqual(const void* key);     // equal, else the last smaller

    // Walk in key order through current.
    void* FindFirst();
    void* FindNext();
    void* GetCurrent() const;

    void* operator[](int i);  // sets current
    const void* operator[](int i) const;

    void DestroyCurrent();  // current then indexes the item that followed
    void* RemoveCurrent();  // the same without freeing; the caller owns it
    void DestroyAll();

    int Count() const { return items_.Count(); }
    int Capacity() const { return items_.Capacity(); }
    int CurrentIndex() const { return current_; }

    bool Duplicates() const { return duplicates_; }
    void SetDuplicates(bool on) { duplicates_ = on; }
    bool Unsorted() const { return unsorted_; }
    void SetUnsorted(bool on) { unsorted_ = on; }

protected:
    void* const* Items() const { return items_.Data(); }

private:
    int CompareWithItem(const void* key, int index) const;
    void InsertAt(int index, void* p);
    void* AtOrNull(int index);

    bool duplicates_;
    bool unsorted_ = false;
    int current_ = -1;
    qv::PointerArray items_{InitialCapacity};
};

// Typed collection: items T, keys K (often T itself).  A subclass supplies
// the key of an item and the key order; items are freed with delete.  A
// subclass that overrides Destroy calls DestroyAll in its own destructor:
// by the time this destructor runs the override is gone.
template <typename T, typename K>
class TSortedCollection : public SortedCollection {
public:
    explicit TSortedCollection(bool duplicates = false) : SortedCollection(duplicates) {}
    ~TSortedCollection() override { DestroyAll(); }

    virtual const K* KeyOf(const T* item) const = 0;
    virtual int compare(const K* key1, const K* key2) const = 0;
    virtual void Destroy(T* item) { delete item; }

    const void* KeyFromItem(const void* item) const final { return KeyOf(static_cast<const T*>(item)); }
    int CompareKeys(const void* key1, const void* key2) const final {
        return compare(static_cast<const K*>(key1), static_cast<const K*>(key2));
    }
    void DestroyItem(void* item) final { Destroy(static_cast<T*>(item)); }

    int AddItem(T* p) { return SortedCollection::AddItem(p); }
    int FindPosition(int& pos, const K& key) const { return SortedCollection::FindPosition(pos, &key); }
    T* FindItem(const K& key) { return static_cast<T*>(SortedCollection::FindItem(&key)); }
    T* FindGreaterEqual(const K& key) { return static_cast<T*>(SortedCollection::FindGreaterEqual(&key)); }
    T* FindLessEqual(const K& key) { return static_cast<T*>(SortedCollection::FindLessEqual(&key)); }
    T* FindFirst() { return static_cast<T*>(SortedCollection::FindFirst()); }
    T* FindNext() { return static_cast<T*>(SortedCollection::FindNext()); }
    T* GetCurrent() const { return static_cast<T*>(SortedCollection::GetCurrent()); }
    T* operator[](int i) { return static_cast<T*>(SortedCollection::operator[](i)); }
    const T* operator[](int i) const { return static_cast<const T*>(SortedCollection::operator[](i)); }
    T* RemoveCurrent() { return static_cast<T*>(SortedCollection::RemoveCurrent()); }

    // Range-for over the items in key order; does not move current.
    qv::PointerIterator<T> begin() const { return qv::PointerIterator<T>(Items()); }
    qv::PointerIterator<T> end() const { return qv::PointerIterator<T>(Items() + Count()); }
};
