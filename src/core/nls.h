// Case conversion and collation: the nls_ functions, the byte case tables,
// file-name order and exact file-name comparison.
#pragma once

#include <array>

#include "core/casefold.h"

// Byte case tables under the current locale; filled by nls_init (before
// that they fold ASCII only).
extern std::array<unsigned char, 256> upcase;
extern std::array<unsigned char, 256> downcase;

// True once nls_init ran: the panel frames may use the mixed single/double
// box-drawing joins and the check mark.
extern bool HasSingleDoubleJoins;

// Runs once at start-up, after the locale and Estring::codepage are set.
void nls_init();

wchar_t nls_toupper(wchar_t c);  // CUnicodeCaseFold
wchar_t nls_tolower(wchar_t c);  // tolower below 128, towlower above

// In place; the wide forms use nls_toupper/nls_tolower, the byte forms the
// upcase/downcase tables.
void nls_strupr(wchar_t* s);
void nls_strlwr(wchar_t* s);
void nls_strupr(char* s);
void nls_strlwr(char* s);

// Case-insensitive: the difference of the upper-cased characters at the
// first mismatch, else 0.  The n forms look at no more than n characters.
int nls_stricmp(const wchar_t* a, const wchar_t* b);
int nls_strnicmp(const wchar_t* a, const wchar_t* b, int n);
int nls_stricmp(const char* a, const char* b);
int nls_strnicmp(const char* a, const char* b, int n);

// File-name order of the panels: case never decides, and "_" sorts before
// every other character but after the end of a name.
int nls_fname_cmp(const wchar_t* a, const wchar_t* b);

// Exact, case-sensitive comparison of names: this, not a case-insensitive
// compare, decides whether two names are the same file name.
int fncompare(const wchar_t* a, const wchar_t* b);
int fncomparen(const wchar_t* a, const wchar_t* b, int n);

// Our case-insensitive wide compare lives in namespace qv because glibc's
// <wchar.h> declares a wcscasecmp of its own (locale-based towlower folding)
// with the same signature; a global definition would collide with it.
namespace qv {
// Difference of the CUnicodeCaseFold upper cases at the first position
// where they differ (first minus second), else 0.
int wcscasecmp(const wchar_t* a, const wchar_t* b);
}  // namespace qv
