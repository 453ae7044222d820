/*
 * Computes memory sizes as a sysconf page count times the page size.
 */
#include "core/physical_memory.h"

#include <unistd.h>

namespace {

std::uint64_t pages_in_bytes(int pages_name) {
    const long pages = sysconf(pages_name);
    const long page_size = sysconf(_SC_PAGESIZE);
    // If either query fails (-1) or reports zero, the result is 0, which means the system does not
    // tell.
    if (pages <= 0 || page_size <= 0)
        return 0;
    // The product is taken in 64 bits so that large memories do not overflow long.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

}  // namespace

std::uint64_t QueryTotalPhysicalMem() { return pages_in_bytes(_SC_PHYS_PAGES); }

std::uint64_t QueryAvailPhysicalMem() { return pages_in_bytes(_SC_AVPHYS_PAGES); }
