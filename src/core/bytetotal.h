// A sum of byte counts that never wraps: kept exactly in 128 bits, so that
// taking a size away again is exact too, and read as the sum or, beyond
// what 64 bits hold, as 2^64 - 1.
#pragma once

#include <cstdint>

namespace qv {
class ByteTotal {
public:
    constexpr ByteTotal(std::uint64_t bytes = 0) : low_(bytes) {}

    constexpr ByteTotal& operator+=(std::uint64_t bytes) {
        low_ += bytes;
        if (low_ < bytes)
            ++high_;
        return *this;
    }
    // bytes must be part of the total.
    constexpr ByteTotal& operator-=(std::uint64_t bytes) {
        if (low_ < bytes)
            --high_;
        low_ -= bytes;
        return *this;
    }

    constexpr operator std::uint64_t() const { return high_ != 0 ? UINT64_MAX : low_; }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};
}  // namespace qv
