/*
 * Sorts the collected pointers once by fncompare and answers membership by binary search in that
 * same order, so contains only works after finish.
 */
#include "panels/subdirectory_set.h"

#include <algorithm>

#include "core/nls.h"

namespace {

bool exact_less(const wchar_t* a, const wchar_t* b) { return fncompare(a, b) < 0; }

}  // namespace

namespace qv {

void SubdirectorySet::finish() { std::sort(names_.begin(), names_.end(), exact_less); }

bool SubdirectorySet::contains(const wchar_t* name) const {
    return std::binary_search(names_.begin(), names_.end(), name, exact_less);
}

}  // namespace qv
