/*
 * Gives StringCollection a case-insensitive byte order and CSV conversion, and gives
 * FnStringCollection a case-insensitive wide order.
 */
#include "core/stringcollections.h"

#include <strings.h>

#include "core/nls.h"
#include "core/strutil.h"

int StringCollection::compare(const Estring* a, const Estring* b) const {
    return strcasecmp(a->c_str(), b->c_str());
}

int StringCollection::AddCSV(const Estring& text) {
    Estring rest = text;
    int added = 0;
    // ParseCSVField removes one field and its comma from rest each round; AddString's 1 or 0
    // counts only fields not already present.
    while (!rest.empty())
        added += AddString(ParseCSVField(rest));
    return added;
}

Estring StringCollection::ToCSV() const {
    Estring out;
    bool first = true;
    for (const Estring* item : *this) {
        if (!first)
            out += ',';
        out += *item;
        first = false;
    }
    return out;
}

int FnStringCollection::compare(const Westring* a, const Westring* b) const {
    return qv::wcscasecmp(a->c_str(), b->c_str());
}
