/*
 * Turns the leading hex digits of typed text into a 64-bit offset, stopping at the first
 * non-digit.
 */
#include "viewer/hex_offset.h"

#include <limits>

namespace {

int hex_digit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

std::int64_t xtoi(const Westring& text) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const wchar_t* p = text.c_str(); hex_digit(*p) >= 0; ++p) {
        // This is checked before multiplying: if value * 16 + digit would pass the maximum, the
        // result sticks at the maximum rather than overflowing.
        if (value > (largest - hex_digit(*p)) / 16)
            return largest;
        value = value * 16 + hex_digit(*p);
    }
    return value;
}
