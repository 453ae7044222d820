#include "archive/archive_input.h"

#include <algorithm>
#include <cstring>

#include "core/random_file.h"

bool MemoryInput::read(std::int64_t offset, void* buffer, std::size_t n) {
    if (!holds(offset, n))
        return false;
    if (n > 0)
        std::memcpy(buffer, data_ + offset, n);
    return true;
}

std::int64_t RandomFileInput::size() const { return file_.fileSize; }

bool RandomFileInput::read(std::int64_t offset, void* buffer, std::size_t n) {
    if (!holds(offset, n))
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    // Large pieces go straight to the file; headers come from the cache.
    if (n >= std::size_t(RandomFile::BlockSize)) {
        int got = int(n);
        return file_.GetBlock(offset, out, got) == 0 && std::size_t(got) == n;
    }
    while (n > 0) {
        const unsigned char* data = nullptr;
        int length = 0;
        if (file_.GetSpan(offset, data, length) != 0 || length <= 0)
            return false;
        const std::size_t piece = std::min<std::size_t>(n, std::size_t(length));
        std::memcpy(out, data, piece);
        out += piece;
        offset += std::int64_t(piece);
        n -= piece;
    }
    return true;
}
