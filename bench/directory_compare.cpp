// Directory compare of two panels of many files held in memory (no disk,
// no contents): the time partners are matched and tagged in.
//
//     directory_compare [COUNT]
//
// COUNT files a panel, 100000 by default; every tenth file differs in
// time, and each panel has names the other lacks.  Prints the tagged
// counts and the milliseconds taken.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/memorypool.h"
#include "fileops/directory_compare.h"
#include "panels/entry.h"
#include "panels/panel.h"

namespace {

void fill(PANEL& p, int count, const char* unmatched_prefix) {
    while (p.capacity < count)
        IncreaseMaxFiles(&p);
    for (int i = 0; i < count; ++i) {
        std::wstring name = (i % 50 == 0 ? std::wstring(unmatched_prefix, unmatched_prefix + 1) : L"f") +
                            std::to_wstring(i) + L".dat";
        qv::EntryFields fields;
        fields.size = static_cast<std::uint64_t>(i);
        fields.time = TimeStamp(1000 + (i % 10 == 0 && unmatched_prefix[0] == 'l' ? 1 : 0), 0);
        fields.mode = 0100644;
        p.entries[i] = entry::create_in(*p.pool, fields, name.c_str(), name.size());
    }
    p.count = count;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    PANEL& left = panel_base[0];
    PANEL& right = panel_base[1];
    fill(left, count, "l");
    fill(right, count, "r");
    CompareCriteria criteria;
    criteria.time = CompareCriteria::TagDifferent;
    criteria.size = CompareCriteria::TagDifferent;
    criteria.unmatched = true;
    const auto start = std::chrono::steady_clock::now();
    tag_differences(left, right, criteria, [](const entry&, const entry&) { return 0; });
    const auto end = std::chrono::steady_clock::now();
    std::printf("%d files a panel: %d and %d tagged in %.1f ms\n", count, left.tagged_count,
                right.tagged_count, std::chrono::duration<double, std::milli>(end - start).count());
    qv::reset_panels();
    return 0;
}
