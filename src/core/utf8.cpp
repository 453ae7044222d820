/*
 * Decodes UTF-8 into wide characters and encodes them back, and never fails. A byte that does not
 * belong to a valid shortest-form sequence decodes to U+DC00 plus its value, and the encoder turns
 * those code points back into that same single byte, so invalid input survives a round trip.
 * lead_rule gives each lead byte its sequence length and the allowed range of its second byte.
 * Utf8DecodeOne applies the rule to one sequence, and Utf8Decode loops over the input with an
 * eight-byte ASCII fast path. Westring's FromUTF8 and ToUTF8 are built on these.
 */
#include "core/utf8.h"

#include <cstdint>
#include <cstring>

#include "core/westring.h"

namespace {

bool in_range(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

// The range the second byte of a sequence must lie in for the lead byte to
// start a shortest-form sequence of a scalar value (no over-long forms, no
// surrogates, nothing above U+10FFFF); the other continuation bytes are
// always 80..BF.
struct LeadRule {
    int length;  // 0: the byte cannot start a sequence
    unsigned char second_lo;
    unsigned char second_hi;
};

LeadRule lead_rule(unsigned char b) {
    if (b < 0x80)
        return {1, 0, 0};
    // C0 and C1 are left out because they could only start over-long two-byte forms of ASCII.
    if (in_range(b, 0xC2, 0xDF))
        return {2, 0x80, 0xBF};
    // E0 needs a second byte of A0..BF, which refuses over-long forms below U+0800. ED stops at
    // 9F, which keeps out U+D800..U+DFFF. F0 needs 90 or more, which refuses over-long four-byte
    // forms. F4 stops at 8F, so nothing goes above U+10FFFF.
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (in_range(b, 0xE1, 0xEF))
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    if (in_range(b, 0xF1, 0xF3))
        return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

bool eight_ascii(const unsigned char* s) {
    std::uint64_t eight;
    std::memcpy(&eight, s, 8);
    // Any byte with its high bit set makes the result nonzero. The memcpy reads the eight bytes
    // without an unaligned or type-punned load.
    return (eight & 0x8080808080808080u) == 0;
}

bool is_escape(wchar_t c) { return c >= qv::Utf8EscapeFirst && c <= qv::Utf8EscapeLast; }

bool is_encodable(wchar_t c) { return c >= 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

}  // namespace

namespace qv {

std::size_t Utf8DecodeOne(const unsigned char* s, std::size_t n, wchar_t* out, bool* valid) {
    unsigned char b = s[0];
    LeadRule rule = lead_rule(b);
    *valid = true;
    if (rule.length == 1) {
        *out = b;
        return 1;
    }
    // The length test comes first, and && stops there, so a sequence cut off at the end of the
    // buffer never reads past n.
    bool ok = rule.length > 0 && n >= static_cast<std::size_t>(rule.length) &&
              in_range(s[1], rule.second_lo, rule.second_hi);
    for (int k = 2; ok && k < rule.length; ++k)
        ok = in_range(s[k], 0x80, 0xBF);
    // Only the lead byte is consumed, and the bytes after it are decoded afresh. Example: E2 82 41
    // gives U+DCE2, then U+DC82 (82 cannot start a sequence), then 'A'.
    if (!ok) {
        *out = static_cast<wchar_t>(0xDC00 + b);
        *valid = false;
        return 1;
    }
    static constexpr unsigned char lead_mask[] = {0, 0, 0x1F, 0x0F, 0x07};
    // Example: for E2 82 AC, E2 & 0F is 2, then (2 << 6) | 02 is 0x82, then (0x82 << 6) | 2C is
    // 0x20AC.
    wchar_t c = b & lead_mask[rule.length];
    for (int k = 1; k < rule.length; ++k)
        c = (c << 6) | (s[k] & 0x3F);
    *out = c;
    return rule.length;
}

std::size_t Utf8Decode(const unsigned char* s, std::size_t n, wchar_t* out, bool* all_valid) {
    bool valid = true;
    std::size_t i = 0, written = 0;
    while (i < n) {
        while (n - i >= 8 && eight_ascii(s + i)) {
            for (int k = 0; k < 8; ++k)
                out[written + k] = s[i + k];
            i += 8;
            written += 8;
        }
        if (i == n)
            break;
        // This handles a single ASCII byte that is left when fewer than eight bytes remain, or
        // that comes before a non-ASCII byte within an eight-byte block.
        if (s[i] < 0x80) {
            out[written++] = s[i++];
            continue;
        }
        bool one_valid;
        i += Utf8DecodeOne(s + i, n - i, &out[written++], &one_valid);
        valid = valid && one_valid;
    }
    *all_valid = valid;
    return written;
}

std::size_t Utf8EncodeOne(wchar_t c, unsigned char* out) {
    // This test comes before is_encodable, which would otherwise turn these surrogates into
    // U+FFFD.
    if (is_escape(c)) {
        out[0] = static_cast<unsigned char>(c & 0xFF);
        return 1;
    }
    if (!is_encodable(c))
        c = 0xFFFD;
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    // Example: U+20AC is below 0x10000, so it takes three bytes: E2, 80 | 0x02 = 82, and 80 | 0x2C
    // = AC.
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace qv

bool Westring::FromUTF8(const char* s) {
    if (!s) {
        *this = L"";
        return true;
    }
    return FromUTF8(s, std::strlen(s));
}

// One character never takes more elements than its bytes, so the buffer
// (reused when it is large enough) is sized once for the whole input.
bool Westring::FromUTF8(const char* s, std::size_t n) {
    // memchr may not be given a null pointer, even for no bytes.
    if (const void* nul = n != 0 ? std::memchr(s, 0, n) : nullptr)
        n = static_cast<std::size_t>(static_cast<const char*>(nul) - s);
    wchar_t* out = prepare(static_cast<int>(n));
    bool all_valid;
    out[qv::Utf8Decode(reinterpret_cast<const unsigned char*>(s), n, out, &all_valid)] = 0;
    return all_valid;
}

Estring Westring::ToUTF8() const {
    unsigned char scratch[4];
    std::size_t size = 0;
    // There are two passes. The first only measures, using a scratch buffer, so the result is
    // allocated once at its exact size.
    for (const wchar_t* p = c_str(); *p; ++p)
        size += qv::Utf8EncodeOne(*p, scratch);
    Estring result;
    auto* out = reinterpret_cast<unsigned char*>(result.prepare(static_cast<int>(size)));
    std::size_t written = 0;
    for (const wchar_t* p = c_str(); *p; ++p)
        written += qv::Utf8EncodeOne(*p, out + written);
    out[written] = 0;
    return result;
}
