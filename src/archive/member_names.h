// Member names as archives store them, decoded to wide characters without
// loss: a byte the code page (or UTF-8) does not accept becomes
// U+DC00 + byte, as names from the system do, so it can be written back.
#pragma once

#include <cstddef>

#include "core/westring.h"

Westring DecodeUtf8Name(const unsigned char* bytes, std::size_t n);
// An 8-bit name in codepage; bytes the code page has no character for
// keep their value as an escape.
Westring DecodeCodePageName(const unsigned char* bytes, std::size_t n, int codepage);
// units UTF-16LE units, up to the first zero unit; pairs of surrogates
// combine, a lone surrogate (which no valid UTF-8 name holds) becomes the
// escapes of the three bytes UTF-8 would give it.
Westring DecodeUtf16Name(const unsigned char* bytes, std::size_t units);
// A 7z name: UTF-16LE as DecodeUtf16Name reads it, except that p7zip
// stores a byte of a file name that was not valid in the locale's
// encoding as U+EF00 + byte; such a unit (bytes 0x80-0xFF) becomes the
// escape of that byte, so the name is the file's own bytes again and
// reaches 7z as the bytes it maps back to that unit.
Westring DecodeSevenZipName(const unsigned char* bytes, std::size_t units);
// A name of a format that does not say how it is encoded: UTF-8 when the
// bytes are valid UTF-8 (as Unix archivers write them), else codepage.
Westring DecodeUnmarkedName(const unsigned char* bytes, std::size_t n, int codepage);
// Whether the n bytes are valid shortest-form UTF-8.
bool IsUtf8(const unsigned char* bytes, std::size_t n);
// A RAR 1.5-4.x name field flagged Unicode: UTF-8 when it holds no zero
// byte, else an 8-bit name, a zero and the compact encoding of its wide
// form, whose copies refer back to the 8-bit name.  When the encoded form
// is missing the 8-bit name is read in codepage.
Westring DecodeRarUnicodeName(const unsigned char* field, std::size_t n, int codepage);
