// The UTF-8 codec under Westring::FromUTF8/ToUTF8, for callers that decode
// from raw buffers (terminal output, text files).
#pragma once

#include <cstddef>

namespace qv {
// First and last code points standing for one undecodable byte b
// (0x80..0xFF) as U+DC00 + b.
constexpr wchar_t Utf8EscapeFirst = 0xDC80;
constexpr wchar_t Utf8EscapeLast = 0xDCFF;

// Decodes one character from s (n > 0 bytes available) into *out and
// returns the number of bytes used.  A byte that does not start a valid
// shortest-form sequence uses itself only and yields its escape; *valid
// tells which case it was.  A NUL byte decodes to 0 (valid).
std::size_t Utf8DecodeOne(const unsigned char* s, std::size_t n, wchar_t* out, bool* valid);

// Decodes the n bytes at s into out (room for n characters) as repeated
// Utf8DecodeOne would, and returns the number of characters written; a NUL
// byte decodes to 0 like any other.  *all_valid tells whether every
// sequence was valid.  Runs of ASCII, the bulk of most text, go eight bytes
// at a time.
std::size_t Utf8Decode(const unsigned char* s, std::size_t n, wchar_t* out, bool* all_valid);

// Writes c into out (room for 4 bytes) and returns the number of bytes.
// An escape U+DC80..U+DCFF becomes its one byte; a value no UTF-8 sequence
// can carry (another surrogate, negative, above U+10FFFF) becomes U+FFFD.
std::size_t Utf8EncodeOne(wchar_t c, unsigned char* out);
}  // namespace qv
