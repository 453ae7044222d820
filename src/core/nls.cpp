/*
 * Byte case tables, comparison and case conversion. The tables start as ASCII-only folding built
 * at compile time, and nls_init refills them from the C library's toupper and tolower. Wide
 * upper-casing goes through CUnicodeCaseFold and wide lower-casing through tolower or towlower.
 * The byte forms read the tables, so their results change once nls_init has run.
 */
#include "core/nls.h"

#include <array>
#include <cctype>
#include <cwctype>

namespace {

// ASCII-only tables until nls_init replaces them with the locale's.
struct ByteCaseTables {
    std::array<unsigned char, 256> upper;
    std::array<unsigned char, 256> lower;
};

// ASCII lower and upper case are 32 apart, so 'a' (97) maps to 'A' (65). Every byte outside the
// two letter ranges maps to itself.
constexpr ByteCaseTables ascii_tables() {
    ByteCaseTables t{};
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
        t.lower[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    }
    return t;
}

constexpr ByteCaseTables initial_tables = ascii_tables();

// Reads upcase on each call, so it follows the tables nls_init installs.
unsigned char byte_upper(char c) { return upcase[static_cast<unsigned char>(c)]; }

}  // namespace

// Constant-initialised, so they are usable before nls_init runs.
std::array<unsigned char, 256> upcase = initial_tables.upper;
std::array<unsigned char, 256> downcase = initial_tables.lower;

bool HasSingleDoubleJoins = false;

void nls_init() {
    // The loop starts at 1. Entry 0 is forced to 0 below, so converting a string never changes its
    // terminator.
    for (int i = 1; i < 256; ++i) {
        upcase[i] = static_cast<unsigned char>(std::toupper(i));
        downcase[i] = static_cast<unsigned char>(std::tolower(i));
    }
    upcase[0] = downcase[0] = 0;
    HasSingleDoubleJoins = true;
}

wchar_t nls_toupper(wchar_t c) { return CUnicodeCaseFold::Get().toupper(c); }

wchar_t nls_tolower(wchar_t c) {
    if (c >= 0 && c < 128)
        return static_cast<wchar_t>(std::tolower(static_cast<int>(c)));
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

void nls_strupr(wchar_t* s) { CUnicodeCaseFold::Get().strupr(s); }

void nls_strlwr(wchar_t* s) {
    for (; *s; ++s)
        *s = nls_tolower(*s);
}

void nls_strupr(char* s) {
    for (; *s; ++s)
        *s = static_cast<char>(byte_upper(*s));
}

void nls_strlwr(char* s) {
    for (; *s; ++s)
        *s = static_cast<char>(downcase[static_cast<unsigned char>(*s)]);
}

int nls_strnicmp(const wchar_t* a, const wchar_t* b, int n) {
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    for (int i = 0; i < n; ++i) {
        wchar_t ca = fold.toupper(a[i]);
        wchar_t cb = fold.toupper(b[i]);
        if (ca != cb)
            return ca - cb;
        // A terminator shared by both strings ends the scan early, so an n larger than the strings
        // reads no further.
        if (ca == 0)
            break;
    }
    return 0;
}

int nls_stricmp(const wchar_t* a, const wchar_t* b) {
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    for (;; ++a, ++b) {
        wchar_t ca = fold.toupper(*a);
        wchar_t cb = fold.toupper(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int nls_strnicmp(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        int ca = byte_upper(a[i]);
        int cb = byte_upper(b[i]);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            break;
    }
    return 0;
}

int nls_stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = byte_upper(*a);
        int cb = byte_upper(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

namespace {

// "_" ranks just above the end of a name (0) and below everything else.
int fname_rank(wchar_t upper) { return upper == L'_' ? 1 : upper; }

}  // namespace

int nls_fname_cmp(const wchar_t* a, const wchar_t* b) {
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    while (*a && *b && fold.toupper(*a) == fold.toupper(*b)) {
        ++a;
        ++b;
    }
    // The loop leaves a and b at the first difference or at an end, and the ranks then decide.
    // Example: "A_B" against "AB" stops at "_" (rank 1) against "B" (66), so "A_B" sorts first.
    // "A" against "A_" gives 0 - 1, so "A" sorts first.
    return fname_rank(fold.toupper(*a)) - fname_rank(fold.toupper(*b));
}

int fncompare(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

int fncomparen(const wchar_t* a, const wchar_t* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            break;
    }
    return 0;
}

namespace qv {

int wcscasecmp(const wchar_t* a, const wchar_t* b) { return nls_stricmp(a, b); }

}  // namespace qv
