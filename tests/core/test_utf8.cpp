/*
 * Tests the UTF-8 decoding and encoding of Westring. Valid input decodes to code points and
 * FromUTF8 returns true. Each byte that is not part of a valid sequence becomes an escape code
 * point equal to 0xDC00 plus the byte, and FromUTF8 returns false. ToUTF8 writes each escape back
 * as its byte, so any byte string survives a round trip unchanged. Checks cover a table of
 * boundary and malformed sequences, that table at every alignment of the eight-byte ASCII path,
 * every one- and two-byte string, random bytes, and random valid text.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/westring.h"

namespace {

std::wstring W(const Westring& s) { return s.c_str(); }

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::wstring text;
    // The value FromUTF8 is expected to return: true only if every sequence in bytes is well
    // formed.
    bool valid;
};

// Each case also has to encode back to exactly its bytes.
const DecodeCase decode_cases[] = {
    {"empty", "", L"", true},
    {"ASCII", "A/b", L"A/b", true},
    {"two-byte", "\x41\xc3\xa9", L"A\u00e9", true},
    {"three-byte", "\xe2\x82\xac", L"\u20ac", true},
    {"four-byte", "\xf0\x9f\x98\x80", L"\U0001F600", true},
    {"lowest two-byte", "\xc2\x80", L"\u0080", true},
    {"highest two-byte", "\xdf\xbf", L"\u07ff", true},
    {"lowest three-byte", "\xe0\xa0\x80", L"\u0800", true},
    {"below the surrogates", "\xed\x9f\xbf", L"\ud7ff", true},
    {"above the surrogates", "\xee\x80\x80", L"\ue000", true},
    {"highest three-byte", "\xef\xbf\xbf", L"\uffff", true},
    {"lowest four-byte", "\xf0\x90\x80\x80", L"\U00010000", true},
    {"highest code point", "\xf4\x8f\xbf\xbf", L"\U0010FFFF", true},

    {"stray Latin-1 byte", "\x41\xe9\x42",
     L"A\xdce9"
     L"B",
     false},
    {"lone continuation", "\x80", L"\xdc80", false},
    {"over-long NUL", "\xc0\x80", L"\xdcc0\xdc80", false},
    {"over-long slash", "\xc0\xaf", L"\xdcc0\xdcaf", false},
    {"over-long two-byte lead C1", "\xc1\xbf", L"\xdcc1\xdcbf", false},
    {"over-long three-byte", "\xe0\x80\xaf", L"\xdce0\xdc80\xdcaf", false},
    {"over-long four-byte", "\xf0\x80\x80\xaf", L"\xdcf0\xdc80\xdc80\xdcaf", false},
    {"surrogate", "\xed\xa0\x80", L"\xdced\xdca0\xdc80", false},
    {"escape-range surrogate", "\xed\xb2\x80", L"\xdced\xdcb2\xdc80", false},
    {"above U+10FFFF", "\xf4\x90\x80\x80", L"\xdcf4\xdc90\xdc80\xdc80", false},
    {"lead F5", "\xf5\x80\x80\x80", L"\xdcf5\xdc80\xdc80\xdc80", false},
    {"bytes FE FF", "\xfe\xff", L"\xdcfe\xdcff", false},
    {"truncated at the end", "a\xe2\x82", L"a\xdce2\xdc82", false},
    {"interrupted sequence",
     "\xe2\x82"
     "A",
     L"\xdce2\xdc82"
     L"A",
     false},
    {"lead then valid pair", "\xe2\xc3\xa9", L"\xdce2\u00e9", false},
};

TEST(Utf8, DecodesAndEncodesBack) {
    for (const DecodeCase& c : decode_cases) {
        SCOPED_TRACE(c.what);
        Westring s;
        // A rejected sequence is escaped byte by byte without swallowing what follows: in the
        // lead-then-valid-pair row only the stray lead byte is escaped.
        EXPECT_EQ(s.FromUTF8(c.bytes.c_str()), c.valid);
        EXPECT_EQ(W(s), c.text);
        // Invalid rows must round-trip too, which works only because each escape encodes back as
        // its single original byte.
        EXPECT_EQ(std::string(s.ToUTF8().c_str()), c.bytes);
    }
}

// The ASCII fast path takes eight bytes at a time: every case still decodes
// the same with ASCII runs of every length around it, so its sequences
// begin and end at each place in and across those eight-byte steps.
TEST(Utf8, DecodesTheSameAmidASCIIRunsOfAnyLength) {
    for (const DecodeCase& c : decode_cases) {
        // Leading runs of 0 to 17 bytes place the case at every offset within two eight-byte
        // steps. Trailing runs of 0, 1, 7, 8, 9 and 16 end the input just before, at and after a
        // step boundary.
        for (std::size_t before = 0; before <= 17; ++before) {
            for (std::size_t after : {0, 1, 7, 8, 9, 16}) {
                SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(before) + " before, " +
                             std::to_string(after) + " after");
                const std::string bytes = std::string(before, 'a') + c.bytes + std::string(after, 'z');
                // Starting from longer earlier content checks that the result is sized by the new
                // input and keeps none of the old characters.
                Westring s(L"an earlier, longer text whose buffer is reused");
                EXPECT_EQ(s.FromUTF8(bytes.data(), bytes.size()), c.valid);
                EXPECT_EQ(W(s), std::wstring(before, L'a') + c.text + std::wstring(after, L'z'));
            }
        }
    }
}

TEST(Utf8, ConstructorDecodes) { EXPECT_EQ(W(Westring("caf\xc3\xa9")), L"caf\u00e9"); }

TEST(Utf8, LengthFormStopsAtTheCountAndAtNul) {
    Westring s;
    // With an explicit count, decoding stops after that many bytes even though more follow.
    EXPECT_TRUE(s.FromUTF8("abc", 2));
    EXPECT_EQ(W(s), L"ab");
    // A sequence cut by the count is invalid, not read past.
    EXPECT_FALSE(s.FromUTF8("\xe2\x82\xac", 2));
    // The two bytes left by the count are escaped one by one, the same as a sequence truncated at
    // the end of the string.
    EXPECT_EQ(W(s), L"\xdce2\xdc82");
    EXPECT_TRUE(s.FromUTF8("ab\0cd", 5));
    EXPECT_EQ(W(s), L"ab");
    // No bytes may come without a buffer (an empty name of an archive
    // member): nothing is read from it.
    EXPECT_TRUE(s.FromUTF8(nullptr, 0));
    EXPECT_EQ(W(s), L"");
}

TEST(Utf8, CharactersWithoutAnEncodingBecomeReplacement) {
    // Surrogates outside the escape range, values above 0x10FFFF and -1 have no UTF-8 form. Each
    // is written as the three-byte replacement character.
    const wchar_t unencodable[] = {0xD800, 0xDBFF, 0xDC00, 0xDC7F, 0xDD00, 0xDFFF, 0x110000, -1};
    for (wchar_t c : unencodable) {
        SCOPED_TRACE(static_cast<long>(c));
        unsigned char out[4];
        ASSERT_EQ(qv::Utf8EncodeOne(c, out), 3u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "\xef\xbf\xbd");
    }
    for (wchar_t c = qv::Utf8EscapeFirst; c <= qv::Utf8EscapeLast; ++c) {
        unsigned char out[4];
        ASSERT_EQ(qv::Utf8EncodeOne(c, out), 1u);
        // Each escape code point writes exactly one byte, its offset from 0xDC00. This is how
        // invalid input bytes come back out unchanged.
        EXPECT_EQ(out[0], c - 0xDC00);
    }
}

// Independent oracle for strings of one or two bytes.
bool valid_short_utf8(const std::string& s) {
    // A single byte is valid only if it is ASCII. Two bytes are valid if both are ASCII, or if the
    // first is a two-byte lead C2–DF and the second a continuation byte 80–BF. C0 and C1 are
    // excluded because any sequence they start is over-long. A three- or four-byte lead is never
    // valid here, since it needs more bytes.
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() == 1)
        return b(0) < 0x80;
    if (b(0) < 0x80)
        return b(1) < 0x80;
    return b(0) >= 0xC2 && b(0) <= 0xDF && b(1) >= 0x80 && b(1) <= 0xBF;
}

TEST(Utf8, EveryOneAndTwoByteStringRoundTrips) {
    int failures = 0;
    // first starts at 1 because a NUL would end the C string at once; second == 0 stands for the
    // one-byte string.
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (second != 0)
                bytes += static_cast<char>(second);
            Westring s;
            bool valid = s.FromUTF8(bytes.c_str());
            if (valid != valid_short_utf8(bytes) || s.ToUTF8().c_str() != bytes) {
                ADD_FAILURE() << "bytes " << first << " " << second;
                // Stops on the eleventh mismatch so that a broken decoder does not flood the
                // output.
                if (++failures > 10)
                    return;
            }
        }
    }
}

TEST(Utf8, RandomByteStringsRoundTrip) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 64);
    // Bytes start at 1 so that no embedded NUL cuts the string passed through c_str.
    std::uniform_int_distribution<int> any_byte(1, 255);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        int n = length(random);
        for (int i = 0; i < n; ++i) {
            // Bias towards sequence-like runs so that near-valid input is common.
            int b = any_byte(random);
            if (coin(random) == 0)
                b = 0x80 | (b & 0x3F);
            bytes += static_cast<char>(b);
        }
        Westring s;
        s.FromUTF8(bytes.c_str());
        ASSERT_EQ(std::string(s.ToUTF8().c_str()), bytes) << "round " << round;
        // No crafted name can decode to a path separator that was not there.
        ASSERT_EQ(s.chr(L'/') >= 0, bytes.find('/') != std::string::npos);
    }
}

TEST(Utf8, RandomTextRoundTripsAsValid) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> code_point(1, 0x10FFFF);
    for (int round = 0; round < 2000; ++round) {
        std::wstring text;
        for (int i = 0; i < 12; ++i) {
            wchar_t c = code_point(random);
            if (c >= 0xD800 && c <= 0xDFFF)
                c = L'?';
            text += c;
        }
        Westring encoded_from(text.c_str());
        Estring bytes = encoded_from.ToUTF8();
        Westring decoded;
        ASSERT_TRUE(decoded.FromUTF8(bytes.c_str()));
        ASSERT_EQ(W(decoded), text);
    }
}

}  // namespace
