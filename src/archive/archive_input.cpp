/*
 * Reads archive bytes for the format readers, from memory or from a RandomFile, and checks every
 * request with holds first. The file reader keeps one window buffer, allocated on first use, and
 * start_ and valid_ say which file bytes it holds. read serves a request from the window and calls
 * fill to move the window when the bytes are not there. Requests larger than JumpSize go straight
 * to the file.
 */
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

bool RandomFileInput::fill(std::int64_t offset, std::size_t n) {
    if (!window_)
        window_ = std::make_unique<unsigned char[]>(WindowSize);
    const std::int64_t end = start_ + std::int64_t(valid_);
    // Just past the window (over a small member's data) still streams.
    const bool continues = valid_ > 0 && offset >= start_ && offset - end <= std::int64_t(JumpSize);
    const bool backwards = valid_ > 0 && offset < start_;
    const std::size_t length = continues ? WindowSize : JumpSize;
    std::int64_t from = offset;
    // The window is moved so that it ends at offset+n. For example, offset 100000 and n 10 give
    // 100010-16384, so it starts at 83626. The start is clamped to 0 near the beginning of the
    // file.
    if (backwards)
        from = std::max<std::int64_t>(0, offset + std::int64_t(n) - std::int64_t(length));
    int got = int(std::min<std::int64_t>(std::int64_t(length), size() - from));
    // valid_ is cleared before the read, so a failed GetBlock leaves no window that claims stale
    // bytes.
    valid_ = 0;
    if (got <= 0 || file_.GetBlock(from, window_.get(), got) != 0)
        return false;
    start_ = from;
    valid_ = std::size_t(got);
    return offset + std::int64_t(n) <= start_ + std::int64_t(valid_);
}

bool RandomFileInput::read(std::int64_t offset, void* buffer, std::size_t n) {
    if (!holds(offset, n))
        return false;
    if (n == 0)
        return true;
    if (n > JumpSize) {
        // Large pieces go straight to the caller.
        int got = int(std::min<std::size_t>(n, std::size_t(INT32_MAX)));
        return n <= std::size_t(INT32_MAX) && file_.GetBlock(offset, buffer, got) == 0 &&
               std::size_t(got) == n;
    }
    // The bytes are inside only when all n of them lie between the offset and the window's last
    // valid byte.
    const bool inside = valid_ > 0 && offset >= start_ && offset - start_ <= std::int64_t(valid_) &&
                        n <= valid_ - std::size_t(offset - start_);
    if (!inside && !fill(offset, n))
        return false;
    std::memcpy(buffer, window_.get() + (offset - start_), n);
    return true;
}
