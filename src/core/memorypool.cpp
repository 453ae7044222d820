#include "core/memorypool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
constexpr std::size_t Alignment = alignof(std::max_align_t);

std::size_t RoundUp(std::size_t n, std::size_t alignment) { return (n + alignment - 1) & ~(alignment - 1); }

// A block of this size or more is aligned to it and offered to the
// kernel's transparent huge pages: touching its memory then faults in a
// huge page at a time instead of 512 small ones.
constexpr std::size_t HugePageSize = std::size_t(2) << 20;

std::align_val_t BlockAlignment(std::size_t bytes) {
    return std::align_val_t(bytes >= HugePageSize ? HugePageSize : Alignment);
}
}  // namespace

MemoryPool::Block::Block(std::size_t bytes)
    : data(static_cast<unsigned char*>(::operator new(bytes, BlockAlignment(bytes)))), size(bytes) {
    if (bytes >= HugePageSize)
        madvise(data, bytes - bytes % HugePageSize, MADV_HUGEPAGE);
}

MemoryPool::Block::~Block() { ::operator delete(data, BlockAlignment(size)); }

MemoryPool::MemoryPool() { AddBlock(BlockSize); }

void MemoryPool::AddBlock(std::size_t size) {
    newest_ = new Block(std::max(size, next_block_size_));
    blocks_.AddObject(newest_);
    next_block_size_ = std::min(next_block_size_ * 2, LargestBlockSize);
}

void* MemoryPool::Alloc(std::size_t n, std::size_t alignment) {
    if (n > SIZE_MAX / 2)
        return nullptr;
    if (n == 0)
        n = 1;  // every allocation has an address of its own
    std::size_t start = RoundUp(newest_->used, alignment);
    if (start > newest_->size || newest_->size - start < n) {
        AddBlock(n);
        start = 0;
    }
    newest_start_ = start;
    newest_->used = start + n;
    return newest_->data + start;
}

void MemoryPool::Trim(void* p, std::size_t n) {
    if (p != newest_->data + newest_start_ || n > newest_->used - newest_start_)
        return;
    newest_->used = newest_start_ + n;
}

void MemoryPool::Clear() {
    blocks_.DestroyAll();
    next_block_size_ = BlockSize;
    AddBlock(BlockSize);
}
