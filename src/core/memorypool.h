// MemoryPool: many small allocations that live and die together (archive
// listings, parsed tables).  Nothing is freed singly; Clear frees it all.
#pragma once

#include <cstddef>

#include "core/objectstore.h"

class MemoryPool {
public:
    // The first block; each further block is twice the one before, up to
    // LargestBlockSize, so that a large pool is a few large blocks.
    static constexpr std::size_t BlockSize = 65536;
    static constexpr std::size_t LargestBlockSize = std::size_t(4) << 20;

    MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // n bytes from the newest block, aligned for any object or to the
    // alignment given (a power of two, at most that of any object); a
    // request that does not fit starts a new block of at least n bytes.
    void* Alloc(std::size_t n, std::size_t alignment = alignof(std::max_align_t));
    // Gives the end of the newest allocation p back, keeping its first n
    // bytes (none with 0), so that something built in the pool before its
    // size was known costs only what it needs.  Any other p stays as it is.
    void Trim(void* p, std::size_t n);
    // Frees every block and starts again with one fresh block.
    void Clear();

    int BlockCount() const { return blocks_.Count(); }

private:
    struct Block {
        explicit Block(std::size_t size);
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block();
        unsigned char* data;
        std::size_t size;
        std::size_t used = 0;
    };

    void AddBlock(std::size_t size);

    TObjectStore<Block> blocks_;
    Block* newest_ = nullptr;  // the last of blocks_, which serves Alloc
    std::size_t next_block_size_ = BlockSize;
    std::size_t newest_start_ = 0;  // where the newest allocation begins in it
};
