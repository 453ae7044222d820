// ObjectStore: an owning array of item pointers with a cursor ("current").
//
// The store owns its items and frees them through the virtual DestroyObject;
// RemoveCurrent is the one way to take an item back out without freeing it.
// The cursor walks the items (GetFirst/GetNext, GetPrevious, GetLast) and is
// where InsertObject, DestroyCurrent and RemoveCurrent act.  Not thread-safe.
#pragma once

#include "core/pointerarray.h"

class ObjectStore {
public:
    static constexpr int InitialCapacity = 10;

    ObjectStore() = default;
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    // Frees the pointer array only: a base destructor cannot reach the
    // derived DestroyObject, so every concrete store calls DestroyAll in its
    // own destructor.
    virtual ~ObjectStore() = default;

    // Frees one item.
    virtual void DestroyObject(void* item) = 0;

    // Appends p; current becomes its index.
    void AddObject(void* p);
    // Inserts p at current (clamped to 0..count), moving later items up;
    // current stays on the new item.
    void InsertObject(void* p);

    // Cursor walks; each returns the item the cursor lands on, or null when
    // it lands outside the items.
    void* GetFirst();
    void* GetNext();
    void* GetPrevious();
    void* GetLast();
    void* GetCurrent() const;

    // The item at i, or null.  The non-const form also sets current to i.
    void* operator[](int i);
    const void* operator[](int i) const;

    // Frees the current item and closes the gap: current then indexes the
    // item that followed (count when it was the last).
    void DestroyCurrent();
    // The same without freeing; returns the item (null when current is out
    // of range) and hands its ownership to the caller.
    void* RemoveCurrent();
    // Frees every item; count becomes 0 and current -1.
    void DestroyAll();

    int Count() const { return items_.Count(); }
    int Capacity() const { return items_.Capacity(); }
    int CurrentIndex() const { return current_; }
    void SetCurrentIndex(int i) { current_ = i; }

protected:
    void* const* Items() const { return items_.Data(); }

private:
    int current_ = -1;
    qv::PointerArray items_{InitialCapacity};
};

// The typed store: items are T, freed with delete.  A subclass that frees
// its items differently (overriding DestroyObject(T*)) calls DestroyAll in
// its own destructor: by the time this destructor runs the override is gone.
template <typename T>
class TObjectStoreAbstract : public ObjectStore {
public:
    TObjectStoreAbstract() = default;
    ~TObjectStoreAbstract() override { DestroyAll(); }

    void DestroyObject(void* item) final { DestroyObject(static_cast<T*>(item)); }
    virtual void DestroyObject(T* item) { delete item; }

    void AddObject(T* p) { ObjectStore::AddObject(p); }
    void InsertObject(T* p) { ObjectStore::InsertObject(p); }
    T* GetFirst() { return static_cast<T*>(ObjectStore::GetFirst()); }
    T* GetNext() { return static_cast<T*>(ObjectStore::GetNext()); }
    T* GetPrevious() { return static_cast<T*>(ObjectStore::GetPrevious()); }
    T* GetLast() { return static_cast<T*>(ObjectStore::GetLast()); }
    T* GetCurrent() const { return static_cast<T*>(ObjectStore::GetCurrent()); }
    T* operator[](int i) { return static_cast<T*>(ObjectStore::operator[](i)); }
    const T* operator[](int i) const { return static_cast<const T*>(ObjectStore::operator[](i)); }
    T* RemoveCurrent() { return static_cast<T*>(ObjectStore::RemoveCurrent()); }

    // Range-for over the items in order; does not move the cursor.
    qv::PointerIterator<T> begin() const { return qv::PointerIterator<T>(Items()); }
    qv::PointerIterator<T> end() const { return qv::PointerIterator<T>(Items() + Count()); }
};

template <typename T>
class TObjectStore : public TObjectStoreAbstract<T> {};
