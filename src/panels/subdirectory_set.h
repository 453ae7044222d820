// The names of the subdirectories one directory read met (hidden ones and
// those a filter hid included), for keeping the directory tree in step.
//
// Names are collected during the read and sorted once at its end, so a
// directory of 100,000 subdirectories costs one sort, not 100,000 sorted
// insertions.  The set holds pointers to names that live in the listing's
// memory pool (the names of the entries read, listed or not), so it costs
// one pointer per name.
#pragma once

#include <cstddef>
#include <vector>

namespace qv {
class SubdirectorySet {
public:
    // Collecting: a name that lives as long as the set (an entry's name).
    void add(const wchar_t* name) { names_.push_back(name); }
    // Ends the collection: sorts the names (exact order).
    void finish();
    void clear() { names_.clear(); }

    // Exact comparison; only after finish.
    bool contains(const wchar_t* name) const;
    std::size_t size() const { return names_.size(); }
    const wchar_t* operator[](std::size_t i) const { return names_[i]; }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }

private:
    std::vector<const wchar_t*> names_;
};
}  // namespace qv
