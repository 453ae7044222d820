// MemoryPool: many small allocations that live and die together (archive
// listings, parsed tables).  Nothing is freed singly; Clear frees it all.
#pragma once

#include <cstddef>

#include "core/objectstore.h"

class MemoryPool {
public:
    static constexpr std::size_t BlockSize = 65536;

    MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // n bytes from the newest block, aligned for any object; a request that
    // does not fit starts a new block of max(n, BlockSize) bytes.
    void* Alloc(std::size_t n);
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
};
