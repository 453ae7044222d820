#include "panels/subdirectory_set.h"

#include <algorithm>
#include <cstring>

#include "core/memorypool.h"
#include "core/nls.h"

namespace {

bool exact_less(const wchar_t* a, const wchar_t* b) { return fncompare(a, b) < 0; }

}  // namespace

void SubdirectorySet::add_copy(MemoryPool& pool, const wchar_t* name, std::size_t length) {
    auto* copy = static_cast<wchar_t*>(pool.Alloc((length + 1) * sizeof(wchar_t)));
    std::memcpy(copy, name, length * sizeof(wchar_t));
    copy[length] = 0;
    names_.push_back(copy);
}

void SubdirectorySet::finish() { std::sort(names_.begin(), names_.end(), exact_less); }

bool SubdirectorySet::contains(const wchar_t* name) const {
    return std::binary_search(names_.begin(), names_.end(), name, exact_less);
}
