/*
 * Untyped core of the store: a cursor index over a PointerArray. Positions -1 and Count() lie just
 * outside the items, and there GetCurrent returns null.
 */
#include "core/objectstore.h"

void ObjectStore::AddObject(void* p) {
    current_ = items_.Count();
    items_.Insert(current_, p);
}

void ObjectStore::InsertObject(void* p) {
    int count = items_.Count();
    // Clamping lets an insert follow a walk that ran off either end: a cursor at -1 inserts at the
    // front, and one past the count appends.
    current_ = current_ < 0 ? 0 : (current_ > count ? count : current_);
    items_.Insert(current_, p);
}

void* ObjectStore::GetFirst() {
    current_ = -1;
    return GetNext();
}

void* ObjectStore::GetNext() {
    // The cursor stops at Count(), so walking past the end keeps returning null. GetFirst on an
    // empty store moves -1 to 0 and also returns null.
    if (current_ < items_.Count())
        ++current_;
    return GetCurrent();
}

void* ObjectStore::GetPrevious() {
    if (current_ >= 0)
        --current_;
    return GetCurrent();
}

void* ObjectStore::GetLast() {
    current_ = items_.Count() - 1;
    return GetCurrent();
}

void* ObjectStore::GetCurrent() const { return items_.Valid(current_) ? items_.At(current_) : nullptr; }

void* ObjectStore::operator[](int i) {
    current_ = i;
    return GetCurrent();
}

const void* ObjectStore::operator[](int i) const { return items_.Valid(i) ? items_.At(i) : nullptr; }

void* ObjectStore::RemoveCurrent() { return items_.Valid(current_) ? items_.Remove(current_) : nullptr; }

void ObjectStore::DestroyCurrent() {
    if (void* item = RemoveCurrent())
        DestroyObject(item);
}

void ObjectStore::DestroyAll() {
    // Items are detached before they are freed, so a DestroyObject that
    // looks back into the store never meets a freed item.
    int n = items_.Clear();
    current_ = -1;
    for (int i = 0; i < n; ++i)
        DestroyObject(items_.Data()[i]);
}
