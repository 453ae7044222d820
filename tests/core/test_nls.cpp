/*
 * Tests the wide and byte case conversion and comparison routines under a C.UTF-8 locale that the
 * fixture sets. The CUnicodeCaseFold singleton is checked against fixed pairs, against towupper
 * over the Latin range, and for idempotence over all 16-bit values. The UnicodeUpcaseList table is
 * checked for order and for its terminator. File name ordering is checked in both directions and
 * through a sort. Further cases cover case-insensitive and exact comparisons, in-place conversion,
 * and the byte tables that nls_init fills from the locale.
 */
#include "core/nls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

namespace {

class Nls : public ::testing::Test {
protected:
    // ASSERT in SetUp ends the test if C.UTF-8 is unavailable. TearDown sets the locale back to
    // "C" so later tests do not inherit UTF-8 behaviour.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(Nls, CaseFoldTable) {
    const struct {
        wchar_t c;
        wchar_t upper;
    } cases[] = {
        {L'a', L'A'},
        {L'A', L'A'},
        {L'1', L'1'},
        {0x00E9, 0x00C9},
        {0x00DF, 0x00DF},  // sharp s has no single capital
        {0x00FF, 0x0178},
        {0x00B5, 0x039C},
        {0x0131, L'I'},
        {0x017F, L'S'},
        {0x0345, 0x0399},
        {0x1FBE, 0x0399},
        {0x03C2, 0x03A3},
        {0x03D0, 0x0392},
        {0x03D1, 0x0398},
        {0x03D5, 0x03A6},
        {0x03D6, 0x03A0},
        {0x03F0, 0x039A},
        {0x03F1, 0x03A1},
        {0x03F5, 0x0395},
        {0x0430, 0x0410},
        {0x01C6, 0x01C4},
        {0x01C5, 0x01C4},  // dz digraph, title case too
        // Nothing from U+8000 up is folded.
        {0xFF41, 0xFF41},
        {0xA641, 0xA641},
        {0x1F600, 0x1F600},
        {-1, -1},
    };
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    for (const auto& c : cases)
        EXPECT_EQ(fold.toupper(c.c), c.upper) << std::hex << static_cast<long>(c.c);
    EXPECT_EQ(&fold, &CUnicodeCaseFold::Get());  // built once
}

TEST_F(Nls, CaseFoldAgreesWithTheLocaleForLatinScripts) {
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    // Stops at 0x250, the end of the Latin blocks. Higher letters such as U+FF41 are left unfolded
    // by the table, so towupper is no reference there.
    for (wchar_t c = 0; c < 0x250; ++c)
        EXPECT_EQ(fold.toupper(c), static_cast<wchar_t>(std::towupper(c))) << std::hex << long{c};
}

TEST_F(Nls, CaseFoldIsIdempotent) {
    const CUnicodeCaseFold& fold = CUnicodeCaseFold::Get();
    // Covers every 16-bit value. ASSERT stops at the first failure instead of printing thousands
    // of messages.
    for (wchar_t c = 0; c < 0x10000; ++c)
        ASSERT_EQ(fold.toupper(fold.toupper(c)), fold.toupper(c)) << std::hex << long{c};
}

TEST_F(Nls, UpcaseListIsOrderedAndTerminated) {
    // The table is sorted by lower and starts with the a/A pair. It ends with a pair whose members
    // are both zero.
    const qv::UnicodeCasePair* p = UnicodeUpcaseList;
    EXPECT_EQ(p->upper, 0x41);
    EXPECT_EQ(p->lower, 0x61);
    int count = 0;
    // p[-1] is read only once count > 0, so it never reaches before the table.
    for (; p->upper || p->lower; ++p, ++count) {
        if (count > 0) {
            ASSERT_LT(p[-1].lower, p->lower);
        }
    }
    EXPECT_GT(count, 900);
    // After the loop p points at the zero terminator, so p[-1] is the last real pair.
    EXPECT_EQ(p[-1].upper, 0xFF3A);  // fullwidth Z is the last pair
    EXPECT_EQ(p[-1].lower, 0xFF5A);
}

TEST_F(Nls, FileNameOrder) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"_abc", L"abc", -1},  // underscore before letters
        {L"abc", L"abc_", -1},  // end of name before underscore
        {L"abc_", L"abcd", -1},
        {L"_", L"0", -1},  // before digits too
        {L"", L"_", -1},
        {L"ABC", L"abc", 0},  // case never decides
        {L"\u00c9t\u00e9", L"\u00e9T\u00c9", 0},
        {L"abc", L"abd", -1},
        {L"b", L"A", 1},
        {L"a_b", L"ab", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        int forward = nls_fname_cmp(c.a, c.b);
        int backward = nls_fname_cmp(c.b, c.a);
        // The result is reduced to its sign, so a forward value of -5 counts as -1. Checking both
        // orders also proves the comparison is antisymmetric.
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign);
    }

    std::vector<std::wstring> names = {L"readme", L"Makefile", L"_build", L"make_x",
                                       L"make",   L"src",      L"Make_",  L"a"};
    // stable_sort keeps the input order of names that compare equal. The expected run "make",
    // "Make_", "make_x", "Makefile" shows both rules: the end of a name sorts before "_", and "_"
    // sorts before letters.
    std::stable_sort(names.begin(), names.end(), [](const std::wstring& x, const std::wstring& y) {
        return nls_fname_cmp(x.c_str(), y.c_str()) < 0;
    });
    const std::vector<std::wstring> expected = {L"_build", L"a",        L"make",   L"Make_",
                                                L"make_x", L"Makefile", L"readme", L"src"};
    EXPECT_EQ(names, expected);
}

TEST_F(Nls, CaseInsensitiveComparisons) {
    EXPECT_EQ(nls_stricmp(L"abc", L"ABC"), 0);
    // The result is the difference of the upper-cased characters at the first mismatch, here 'C' -
    // 'D' = -1.
    EXPECT_EQ(nls_stricmp(L"abc", L"ABD"), L'C' - L'D');
    EXPECT_GT(nls_stricmp(L"abcd", L"ABC"), 0);
    EXPECT_EQ(nls_strnicmp(L"abcX", L"ABCy", 3), 0);
    EXPECT_NE(nls_strnicmp(L"abcX", L"ABCy", 4), 0);
    EXPECT_EQ(nls_strnicmp(L"ab", L"AB", 10), 0);  // stops at the end

    EXPECT_EQ(nls_stricmp("Hello", "hELLO"), 0);
    EXPECT_EQ(nls_stricmp("a", "b"), 'A' - 'B');
    EXPECT_EQ(nls_strnicmp("abX", "ABY", 2), 0);
    EXPECT_LT(nls_strnicmp("abX", "ABY", 3), 0);

    EXPECT_EQ(qv::wcscasecmp(L"\u03a9mega", L"\u03c9MEGA"), 0);
    EXPECT_EQ(qv::wcscasecmp(L"a", L"c"), L'A' - L'C');
    EXPECT_GT(qv::wcscasecmp(L"ab", L"a"), 0);
    // Folding is one character to one, so sharp s never matches "SS".
    EXPECT_NE(qv::wcscasecmp(L"Stra\u00dfe", L"STRASSE"), 0);
}

TEST_F(Nls, ExactNameComparison) {
    EXPECT_NE(fncompare(L"a", L"A"), 0);
    EXPECT_EQ(fncompare(L"name", L"name"), 0);
    EXPECT_LT(fncompare(L"name", L"name2"), 0);
    EXPECT_EQ(fncomparen(L"abcd", L"abcX", 3), 0);
    EXPECT_NE(fncomparen(L"abcd", L"abcX", 4), 0);
    EXPECT_EQ(fncomparen(L"ab", L"ab", 10), 0);
}

TEST_F(Nls, LowerAndUpperInPlace) {
    EXPECT_EQ(nls_toupper(L'\u00e9'), L'\u00c9');
    EXPECT_EQ(nls_tolower(L'A'), L'a');
    EXPECT_EQ(nls_tolower(L'\u0394'), L'\u03b4');

    // Final sigma upper-cases to capital sigma, which lower-cases to the ordinary sigma, so the
    // round trip does not restore the original string.
    wchar_t wide[] = L"Abc \u00c9\u03c2";
    nls_strupr(wide);
    EXPECT_EQ(std::wstring(wide), L"ABC \u00c9\u03a3");
    nls_strlwr(wide);
    EXPECT_EQ(std::wstring(wide), L"abc \u00e9\u03c3");
}

TEST_F(Nls, ByteTablesFollowTheLocale) {
    // nls_init fills the byte tables from the locale set in SetUp, so it must run after setlocale.
    nls_init();
    EXPECT_TRUE(HasSingleDoubleJoins);
    EXPECT_EQ(upcase['a'], 'A');
    EXPECT_EQ(upcase['Z'], 'Z');
    EXPECT_EQ(downcase['Q'], 'q');
    EXPECT_EQ(upcase[0], 0);
    EXPECT_EQ(upcase[0xE9], 0xE9);  // in a UTF-8 locale high bytes are no letters

    // A lone 0xE9 byte passes through both conversions unchanged.
    char bytes[] = "Mixed Case\xe9";
    nls_strupr(bytes);
    EXPECT_STREQ(bytes, "MIXED CASE\xe9");
    nls_strlwr(bytes);
    EXPECT_STREQ(bytes, "mixed case\xe9");
}

}  // namespace
