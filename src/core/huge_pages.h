// Large blocks of memory backed by huge pages where the system gives them
// on request: filling 100 MB then takes one page fault every 2 MiB instead
// of every 4 KiB, and on a file of that size the faults cost more than the
// work done in the memory.
#pragma once

#include <cstddef>
#include <new>

// Asks for huge pages for the whole 2 MiB pages inside [p, p + size).
void AdviseHugePages(void* p, std::size_t size);

// An allocator for containers that may grow large (the editor's line
// table): blocks of HugePageBlock bytes and more are aligned to a huge page
// and advised; smaller ones come from the ordinary heap.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes);

template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }
};
