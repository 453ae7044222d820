/*
 * Serves large blocks aligned to 2 MiB and advised for transparent huge pages, and small ones from
 * the ordinary heap. FreeLarge picks the matching release by size, so it needs the size used to
 * allocate.
 */
#include "core/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this a block is not worth a huge page of its own.
constexpr std::size_t HugePageBlock = 4 * HugePage;

}  // namespace

void AdviseHugePages(void* p, std::size_t size) {
    const auto first = reinterpret_cast<std::uintptr_t>(p);
    // Rounding the start up and the end down to 2 MiB means only whole huge pages are advised.
    const std::uintptr_t start = (first + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t stop = (first + size) & ~(HugePage - 1);
    if (stop > start)
        madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
}

void* AllocateLarge(std::size_t bytes) {
    if (bytes < HugePageBlock)
        return ::operator new(bytes);
    const std::size_t rounded = (bytes + HugePage - 1) & ~(HugePage - 1);
    void* p = std::aligned_alloc(HugePage, rounded);
    if (!p)
        throw std::bad_alloc();
    AdviseHugePages(p, rounded);
    return p;
}

void FreeLarge(void* p, std::size_t bytes) {
    if (bytes < HugePageBlock)
        ::operator delete(p);
    else
        std::free(p);
}
