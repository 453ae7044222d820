#include "core/memorypool.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
constexpr std::size_t Alignment = alignof(std::max_align_t);

std::size_t RoundUp(std::size_t n) { return (n + Alignment - 1) & ~(Alignment - 1); }
}  // namespace

MemoryPool::Block::Block(std::size_t bytes)
    : data(static_cast<unsigned char*>(::operator new(bytes, std::align_val_t(Alignment)))), size(bytes) {}

MemoryPool::Block::~Block() { ::operator delete(data, std::align_val_t(Alignment)); }

MemoryPool::MemoryPool() { AddBlock(BlockSize); }

void MemoryPool::AddBlock(std::size_t size) {
    newest_ = new Block(size);
    blocks_.AddObject(newest_);
}

void* MemoryPool::Alloc(std::size_t n) {
    if (n > SIZE_MAX / 2)
        return nullptr;
    std::size_t want = RoundUp(n == 0 ? 1 : n);
    if (newest_->size - newest_->used < want)
        AddBlock(std::max(want, BlockSize));
    newest_start_ = newest_->used;
    newest_->used += want;
    return newest_->data + newest_start_;
}

void MemoryPool::Trim(void* p, std::size_t n) {
    if (p != newest_->data + newest_start_ || RoundUp(n) > newest_->used - newest_start_)
        return;
    newest_->used = newest_start_ + RoundUp(n);
}

void MemoryPool::Clear() {
    blocks_.DestroyAll();
    AddBlock(BlockSize);
}
