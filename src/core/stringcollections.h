// The string containers: plain owning stores of strings in arrival order
// (WestringStore, EstringStore) and sorted string sets (StringCollection,
// WestringCollection, FnStringCollection).
#pragma once

#include "core/objectstore.h"
#include "core/sortedcollection.h"
#include "core/westring.h"

using WestringStore = TObjectStore<Westring>;
using EstringStore = TObjectStore<Estring>;

namespace qv {
// A sorted set whose items are their own keys.
template <typename S>
class TStringCollection : public TSortedCollection<S, S> {
public:
    explicit TStringCollection(bool duplicates = false) : TSortedCollection<S, S>(duplicates) {}
    const S* KeyOf(const S* item) const final { return item; }

    // Stores a copy of s: 1 if it was added, 0 if an equal one was there.
    int AddString(const S& s) {
        S* copy = new S(s);
        if (this->AddItem(copy) == 0)
            return 1;
        delete copy;
        return 0;
    }
};
}  // namespace qv

// Byte strings compared case-insensitively (strcasecmp).
class StringCollection : public qv::TStringCollection<Estring> {
public:
    using TStringCollection::TStringCollection;
    int compare(const Estring* a, const Estring* b) const override;

    // Adds each comma-separated field of text (ParseCSVField); returns the
    // number added.
    int AddCSV(const Estring& text);
    // The items in key order joined with "," (no quoting).
    Estring ToCSV() const;
};

// Wide strings; the order comes from the subclass.
using WestringCollection = qv::TStringCollection<Westring>;

// File names compared case-insensitively (qv::wcscasecmp).
class FnStringCollection : public WestringCollection {
public:
    using WestringCollection::WestringCollection;
    int compare(const Westring* a, const Westring* b) const override;
};
