/*
 * Checks number grouping, unit scaling, path shortening and locale reading against tables of
 * expected text. Grouping reads the global thousand_separator, so each formatting test sets it
 * through a scoped WithSeparator. The locale tests load real locales and skip when one cannot be
 * loaded, and the last test fills the globals through country_info from LC_ALL.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/numfmt.h"
#include "support/files.h"

using qv::CountryInfo;
using qv::date_order_of;
using qv::date_separator;
using qv::first_locale_character;
using qv::read_country_info;

namespace {

// Each test states the separator it formats with.
class WithSeparator {
public:
    // Saves the separator in force before overwriting it, so the destructor restores it even when
    // an ASSERT ends the test early.
    explicit WithSeparator(wchar_t sep) : saved_(thousand_separator) { thousand_separator = sep; }
    ~WithSeparator() { thousand_separator = saved_; }

private:
    wchar_t saved_;
};

TEST(AddCommasTest, GroupsFromTheRight) {
    WithSeparator comma(L',');
    // Empty input stays empty, and up to three digits get no separator. After that a separator
    // goes before each group of three counted from the last digit, so "1234567" becomes 1,234,567.
    EXPECT_TRUE(addCommas("") == L"");
    EXPECT_TRUE(addCommas("1") == L"1");
    EXPECT_TRUE(addCommas("123") == L"123");
    EXPECT_TRUE(addCommas("1234") == L"1,234");
    EXPECT_TRUE(addCommas("123456") == L"123,456");
    EXPECT_TRUE(addCommas("1234567") == L"1,234,567");
}

TEST(AddCommasTest, UsesAWideSeparator) {
    // 0x202F does not fit in a byte, so the expected text shows the separator going in as one
    // whole wide character.
    WithSeparator narrow_nbsp(0x202F);
    EXPECT_TRUE(addCommas("1234567") == L"1\u202F234\u202F567");
}

struct Itoa32Case {
    std::uint32_t value;
    int width;
    const wchar_t* text;
};

class ItoaComma32Test : public ::testing::TestWithParam<Itoa32Case> {};

TEST_P(ItoaComma32Test, Formats) {
    WithSeparator comma(L',');
    const Itoa32Case& c = GetParam();
    // Both sides go through utf8 so that a mismatch prints as text, followed by the value and
    // width.
    EXPECT_EQ(utf8(itoa_comma(c.value, c.width)), utf8(Westring(c.text))) << c.value << " in " << c.width;
}

// Scaled results divide by 1024 per unit and drop the remainder. 100000001 / 1024 = 97656.2 gives
// 97,656K, 4294967295 / 1048576 = 4095.99 gives 4,095M, 12345 / 1024 = 12.06 gives 12K, and 1023 /
// 1024 = 0 gives 0K.
INSTANTIATE_TEST_SUITE_P(
    Table, ItoaComma32Test,
    ::testing::Values(Itoa32Case{0, 10, L"0"}, Itoa32Case{999, 10, L"999"},
                      Itoa32Case{100000000, 10, L"100,000,000"},  // 10^8 itself still fits
                      Itoa32Case{100000001, 10, L"97,656K"}, Itoa32Case{123456789, 10, L"120,563K"},
                      Itoa32Case{4294967295u, 10, L"4,194,303K"},     // the quotient stays below 10^7
                      Itoa32Case{4294967295u, 8, L"4,095M"},          // the quotient exceeds 10^5
                      Itoa32Case{4294967295u, 12, L"4,194,303K"},     // n = 9
                      Itoa32Case{4294967295u, 14, L"4,294,967,295"},  // n = 11: no limit
                      Itoa32Case{12345, 4, L"12K"},                   // n = 3
                      Itoa32Case{1023, 0, L"0K"}));                   // n = 0: limit 1

struct Itoa64Case {
    std::uint64_t value;
    int width;
    const wchar_t* text;
};

class ItoaComma64Test : public ::testing::TestWithParam<Itoa64Case> {};

TEST_P(ItoaComma64Test, Formats) {
    WithSeparator comma(L',');
    const Itoa64Case& c = GetParam();
    EXPECT_EQ(utf8(itoa_comma(c.value, c.width)), utf8(Westring(c.text))) << c.value << " in " << c.width;
}

// Scaling truncates the same way here: 20000000000 / 1024 = 19531250 exactly, 20000000000 /
// 1048576 = 19073.5 gives 19,073M, and UINT64_MAX / 2^50 = 16383.99 gives 16,383P. At width 10,
// 100000000 is scaled in this table but not in the 32-bit one.
INSTANTIATE_TEST_SUITE_P(
    Table, ItoaComma64Test,
    ::testing::Values(Itoa64Case{99999999, 10, L"99,999,999"},
                      Itoa64Case{100000000, 10, L"97,656K"},  // at least 10^8
                      Itoa64Case{123456789, 10, L"120,563K"},
                      // width 10 is no multiple of 4: the limit drops to 10^7
                      Itoa64Case{20000000000ull, 10, L"19,073M"},
                      // width 12 is: the limit stays 10^9
                      Itoa64Case{20000000000ull, 12, L"19,531,250K"},
                      // "16,777,215T" would take 11 columns: on to P
                      Itoa64Case{UINT64_MAX, 10, L"16,383P"},
                      Itoa64Case{UINT64_MAX, 24, L"18,014,398,509,481,983K"},  // n is at most 18
                      Itoa64Case{999999999999999999ull, 24, L"999,999,999,999,999,999"}));

TEST(CollapsePathTest, AbsolutePathKeepsFirstDirectoryAndEnd) {
    const Westring path(L"/usr/local/share/applications/very/long/name");
    const Westring shown = collapse_path(path, 20);
    // The first directory "/usr/" (5 columns) and "..." (3) leave 12 of the 20 columns for the end
    // of the path, "ry/long/name".
    EXPECT_EQ(utf8(shown), "/usr/...ry/long/name");
    EXPECT_EQ(shown.strlen(), 20);
}

struct CollapseCase {
    const wchar_t* path;
    int n;
    const wchar_t* shown;
};

class CollapsePathTableTest : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapsePathTableTest, Shortens) {
    const CollapseCase& c = GetParam();
    const Westring shown = collapse_path(c.path, c.n);
    // Westring equality ignores case; compare exactly.
    EXPECT_EQ(utf8(shown), utf8(Westring(c.shown)));
}

// Here k is the length of the leading "/dir/", which is 6 for "/home/". When k + 3 reaches n, or
// the path is not absolute or has no second "/", the text is cut to n - 1 characters and \x10
// fills the last column. For n = 8 that gives "/home/u" plus the marker.
INSTANTIATE_TEST_SUITE_P(
    Table, CollapsePathTableTest,
    ::testing::Values(CollapseCase{L"/usr/bin", 8, L"/usr/bin"},                  // fits
                      CollapseCase{L"relative/path/name", 10, L"relative/\x10"},  // not absolute: cut, marked
                      CollapseCase{L"/averyveryverylongname", 10, L"/averyver\x10"},  // no second "/"
                      CollapseCase{L"/home/user/x/y", 8, L"/home/u\x10"},             // k + 3 >= n: cut
                      CollapseCase{L"/home/user/xy", 10, L"/home/...y"},              // k + 3 = 9 < 10
                      CollapseCase{L"/ab/cdefgh", 5, L"/ab/\x10"}, CollapseCase{L"/a", 0, L""}));

// date_fmt follows the first field: 0 for month, 1 for day, 2 for year. The separator is the
// character after that field, and %F and %D are read as their strftime expansions.
TEST(DateOrderTest, ReadsOrderAndSeparatorFromTheFormat) {
    const CountryInfo german = date_order_of("%d.%m.%Y");
    EXPECT_EQ(german.date_fmt, 1);
    EXPECT_EQ(german.date_separator, L'.');
    const CountryInfo us = date_order_of("%m/%d/%Y");
    EXPECT_EQ(us.date_fmt, 0);
    EXPECT_EQ(us.date_separator, L'/');
    const CountryInfo iso = date_order_of("%F");
    EXPECT_EQ(iso.date_fmt, 2);
    EXPECT_EQ(iso.date_separator, L'-');
    EXPECT_EQ(date_order_of("%D").date_fmt, 0);
    // A separator of several bytes is one character, never its first byte.
    const CountryInfo japanese = date_order_of("%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5");
    EXPECT_EQ(japanese.date_fmt, 2);
    EXPECT_EQ(japanese.date_separator, L'\x5E74');
}

TEST(CountryInfoTest, MultiByteSeparatorIsTakenWhole) {
    // glibc groups digits with U+202F in some locales.
    EXPECT_EQ(first_locale_character("\xE2\x80\xAF", "C.UTF-8"), 0x202F);
    EXPECT_EQ(first_locale_character(".", "C.UTF-8"), L'.');
    EXPECT_EQ(first_locale_character("", "C.UTF-8"), 0);
}

struct LocaleCase {
    const char* locale;
    wchar_t thousands;
    int date_fmt;
    wchar_t date_separator;
};

class CountryInfoLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CountryInfoLocaleTest, ReadsTheLocale) {
    const LocaleCase& c = GetParam();
    const auto info = read_country_info(c.locale);
    // An empty result from read_country_info means the locale could not be loaded, and the case is
    // skipped instead of failed.
    if (!info)
        GTEST_SKIP() << "locale " << c.locale << " is not installed (scripts/install-deps generates it)";
    EXPECT_EQ(info->thousand_separator, c.thousands);
    EXPECT_EQ(info->date_fmt, c.date_fmt);
    EXPECT_EQ(info->date_separator, c.date_separator);
}

INSTANTIATE_TEST_SUITE_P(Locales, CountryInfoLocaleTest,
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", L'.', 1, L'.'},
                                           LocaleCase{"en_US.UTF-8", L',', 0, L'/'},
                                           LocaleCase{"C", L',', 0, L'/'}));  // empty separator: ","

TEST(CountryInfoTest, FillsTheGlobalsFromTheEnvironment) {
    // Probing first makes the test skip, not fail, where this locale is absent.
    if (!read_country_info("de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // LC_ALL is set only around the country_info call and is restored or removed before any check,
    // so later tests see the environment they started with.
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    country_info(0);
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(thousand_separator, L'.');
    EXPECT_EQ(date_fmt, 1);
    // date_str is the printf pattern built from the day-first order and the '.' separator.
    EXPECT_STREQ(date_str.c_str(), "%02d.%02d.%02d");
    EXPECT_EQ(Estring::codepage, 850);
}

}  // namespace
