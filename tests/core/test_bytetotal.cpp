// Sums of byte counts never wrap: past 2^64 - 1 they read as 2^64 - 1, and
// taking sizes away again is exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/bytetotal.h"

namespace {

constexpr std::uint64_t Half = std::uint64_t(1) << 63;

// One step: a size added (+) or taken away (-), and the total read after.
struct Step {
    char op;
    std::uint64_t bytes;
    std::uint64_t total;
};

TEST(ByteTotal, SaturatesAndComesBackExactly) {
    const std::vector<std::vector<Step>> cases = {
        {{'+', 100, 100}, {'+', 23, 123}, {'-', 100, 23}},
        // Two halves of 2^64 would wrap to 0.
        {{'+', Half, Half}, {'+', Half, UINT64_MAX}, {'+', 5, UINT64_MAX}, {'-', Half, Half + 5}},
        {{'+', UINT64_MAX, UINT64_MAX},
         {'+', UINT64_MAX, UINT64_MAX},
         {'-', UINT64_MAX, UINT64_MAX},
         {'-', 1, UINT64_MAX - 1}},
        {{'+', UINT64_MAX, UINT64_MAX}, {'+', 1, UINT64_MAX}, {'-', UINT64_MAX, 1}, {'-', 1, 0}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        qv::ByteTotal total;
        for (const Step& s : cases[i]) {
            if (s.op == '+')
                total += s.bytes;
            else
                total -= s.bytes;
            EXPECT_EQ(std::uint64_t(total), s.total) << "case " << i << " after " << s.op << s.bytes;
        }
    }
}

}  // namespace
