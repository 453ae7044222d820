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

void MemoryPool::AddBlock(std::size_t size) { blocks_.AddObject(new Block(size)); }

void* MemoryPool::Alloc(std::size_t n) {
    if (n > SIZE_MAX / 2)
        return nullptr;
    std::size_t want = RoundUp(n == 0 ? 1 : n);
    Block* newest = blocks_.GetLast();
    if (newest->size - newest->used < want) {
        AddBlock(std::max(want, BlockSize));
        newest = blocks_.GetLast();
    }
    void* p = newest->data + newest->used;
    newest->used += want;
    return p;
}

void MemoryPool::Clear() {
    blocks_.DestroyAll();
    AddBlock(BlockSize);
}
