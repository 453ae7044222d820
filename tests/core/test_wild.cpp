#include "core/wild.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct WildCase {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
};

const WildCase cases[] = {
    // The basics.
    {L"", L"", true},
    {L"", L"a", false},
    {L"*", L"", true},
    {L"*", L"anything", true},
    {L"a?", L"a", false},
    {L"??", L"ab", true},
    {L"?", L"", false},
    {L"abc", L"ABC", true},
    {L"abc", L"abcd", false},
    {L"*.txt", L"notes.TXT", true},
    {L"*.txt", L"notes.txt.bak", false},
    {L"a*b*c", L"aXXbYYc", true},
    {L"a*b*c", L"aXXbYY", false},
    {L"*a", L"bab", false},
    {L"*a", L"aba", true},
    {L"*ab", L"aab", true},
    {L"**x", L"x", true},
    // Alternatives.
    {L"*.{c,h}", L"main.C", true},
    {L"*.{c,h}", L"main.o", false},
    {L"{,x}y", L"y", true},
    {L"{foo,bar}.c", L"bar.c", true},
    {L"{foo,bar}.c", L"baz.c", false},
    {L"x{a,ab}c", L"xabc", true},  // the first alternative fits, the rest does not
    {L"{a,b}*", L"bcd", true},
    {L"{?b,[xy]z}", L"Yz", true},
    {L"{a,b", L"{a,b", true},  // no "}": a literal "{"
    {L"{q}", L"{q}", true},    // no alternative fits: "{" is literal
    {L"{a*,b}", L"a*", true},  // no "*" inside an alternative
    {L"{a*,b}", L"axx", false},
    // Alternatives compare literally but for "?" and classes, so a mask
    // of whole-name alternatives needs its "*" outside the braces.
    {L"{*.sh,*.bash}", L"a.sh", false},
    {L"{*.sh,*.bash}", L"*.bash", true},
    {L"*{.sh,.bash}", L"a.sh", true},
    // Bracket classes.
    {L"[a-c]x", L"Bx", true},
    {L"[^a-c]x", L"bx", false},
    {L"[^a-c]x", L"dx", true},
    {L"[A-C]", L"b", true},
    {L"[a-c]", L"d", false},
    {L"[abc]", L"", false},
    {L"[]", L"]", false},        // an empty class matches nothing
    {L"[^]", L"q", true},        // and negated, everything
    {L"[-c]", L"\u0001", true},  // a leading "-" ranges from U+0000
    {L"[-c]", L"~", false},
    {L"[-c]", L"d", true},  // the range holds "D", and case never decides
    {L"[x-]", L"y", true},  // a trailing "-" ranges up to 255
    {L"[x-]", L"\u00e9", true},
    {L"[x-]", L"W", false},
    {L"[x-]", L"\u0100", false},
    {L"[c-a]", L"b", false},  // a reversed range is ignored
    {L"[c-a]", L"c", true},
    {L"[a-c-f]", L"e", true},
    {L"[^a-z^m]", L"m", true},  // "^" inside flips what follows
    {L"[^a-z^m]", L"n", false},
    {L"[^a-z^m]", L"1", true},
    {L"[ab", L"[ab", true},  // no "]": a literal "["
    {L"*[0-9]", L"file7", true},
    {L"*[0-9]", L"file", false},
    // Wide characters fold through the Unicode table.
    {L"\u00c9t\u00e9*", L"\u00e9T\u00c9.txt", true},
    {L"[\u03b1-\u03c9]", L"\u03a3", true},
    {L"[r-t]", L"\u017f", true},    // long s folds to S
    {L"\uff41", L"\uff21", false},  // nothing from U+8000 up is folded
    {L"[\U0001F600]", L"\U0001F600", true},
    {L"?", L"\U0001F600", true},
};

bool is_ascii(const wchar_t* s) {
    for (; *s; ++s)
        if (*s < 0 || *s > 0x7F)
            return false;
    return true;
}

std::string narrow(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

class Wild : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(Wild, WideAndByteForms) {
    for (const WildCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern \"" << c.pattern << "\" name \"" << c.name << '"');
        EXPECT_EQ(wild(c.pattern, c.name), c.matches);
        if (is_ascii(c.pattern) && is_ascii(c.name)) {
            EXPECT_EQ(wild(narrow(c.pattern).c_str(), narrow(c.name).c_str()), c.matches);
        }
    }
}

TEST_F(Wild, ByteFormTrailingDashCoversHighBytes) {
    EXPECT_TRUE(wild("[x-]", "\xe9"));
    EXPECT_FALSE(wild("[a-x]", "\xe9"));
}

// Patterns that make naive backtracking take exponential time; these
// finish at once (the test would hang otherwise).
TEST_F(Wild, HostilePatternsStayPolynomial) {
    std::wstring stars;
    for (int i = 0; i < 30; ++i)
        stars += L"*a";
    const std::wstring long_name(300, L'a');
    EXPECT_TRUE(wild(stars.c_str(), long_name.c_str()));
    EXPECT_FALSE(wild((stars + L"b").c_str(), long_name.c_str()));
    EXPECT_FALSE(wild((stars + L"b").c_str(), (long_name + L"c").c_str()));

    std::string byte_stars;
    for (int i = 0; i < 30; ++i)
        byte_stars += "*[a-z]";
    EXPECT_FALSE(wild((byte_stars + "!").c_str(), std::string(300, 'q').c_str()));

    std::wstring braces;
    for (int i = 0; i < 25; ++i)
        braces += L"{a,a,?}";
    EXPECT_FALSE(wild((braces + L"b").c_str(), std::wstring(25, L'a').c_str()));
    EXPECT_TRUE(wild(braces.c_str(), std::wstring(25, L'a').c_str()));
}

std::wstring repeat(const std::wstring& s, int times) {
    std::wstring result;
    for (int i = 0; i < times; ++i)
        result += s;
    return result;
}

// Masks as long as an ini file line can make them: matching must not use
// stack in proportion to the mask (100,000 stars overflowed it).
TEST_F(Wild, HugePatternsNeedNoDeepStack) {
    const std::wstring stars = repeat(L"*", 100000);
    const std::wstring braces = repeat(L"{", 100000) + L"a,b}";
    const std::wstring commas = L"{" + repeat(L",", 100000) + L"x}y";
    const std::wstring classes = repeat(L"[a-z]", 20000);
    const std::wstring starred_classes = repeat(L"*[a-z]", 20000);
    const struct {
        std::wstring pattern;
        std::wstring name;
        bool matches;
    } huge[] = {
        {stars, L"", true},
        {stars, L"anything", true},
        {stars + L".c", L"main.c", true},
        {stars + L".c", L"main.h", false},
        {L"a" + stars + L"b" + stars, L"a-b-", true},
        {L"a" + stars + L"b" + stars + L"c", L"a-b-", false},
        {braces, repeat(L"{", 99999) + L"b", true},
        {braces, repeat(L"{", 99999) + L"c", false},
        {commas, L"y", true},
        {commas, L"xy", true},
        {commas, L"zy", false},
        {classes, repeat(L"q", 20000), true},
        {classes, repeat(L"q", 19999) + L"1", false},
        {starred_classes, repeat(L"q", 20000), true},
        {starred_classes + L"!", repeat(L"q", 20000), false},
    };
    for (const auto& c : huge) {
        SCOPED_TRACE(::testing::Message()
                     << "pattern of " << c.pattern.size() << " characters, name of " << c.name.size());
        EXPECT_EQ(wild(c.pattern.c_str(), c.name.c_str()), c.matches);
        const std::string byte_pattern(c.pattern.begin(), c.pattern.end());
        const std::string byte_name(c.name.begin(), c.name.end());
        EXPECT_EQ(wild(byte_pattern.c_str(), byte_name.c_str()), c.matches);
    }
}

// A long mask in a colour association is matched against every name of a
// directory: the work per name must grow with the name's length times the
// mask's, not with the square of the name (that took half a minute here).
TEST_F(Wild, LongPatternOverManyLongNames) {
    const std::wstring pattern = repeat(L"*a", 999) + L"*b";  // 2,000 characters
    const std::wstring brace_pattern = repeat(L"*{a,?a}", 285) + L"*b";
    int matched = 0;
    for (int i = 0; i < 1000; ++i) {
        std::wstring name(255, L'a');
        name[i % 255] = L'b';
        matched += wild(pattern.c_str(), name.c_str());
        matched += wild(brace_pattern.c_str(), name.c_str());
    }
    EXPECT_EQ(matched, 0);

    std::wstring name(254, L'a');
    EXPECT_FALSE(wild(pattern.c_str(), (name + L"b").c_str()));  // 254 "a"s, the mask asks for 999
    const std::wstring enough = repeat(L"a", 999) + L"b";
    EXPECT_TRUE(wild(pattern.c_str(), enough.c_str()));
    EXPECT_TRUE(wild(brace_pattern.c_str(), (repeat(L"xa", 285) + L"b").c_str()));
}

TEST_F(Wild, BracketLeavesThePatternOnItsClosingBracket) {
    const wchar_t* wide_pattern = L"[a-c]rest";
    const wchar_t* p = wide_pattern;
    EXPECT_TRUE(sqr_bracket(p, L'B'));
    EXPECT_EQ(p, wide_pattern + 4);

    const char* byte_pattern = "[^xyz]!";
    const char* q = byte_pattern;
    EXPECT_FALSE(sqr_bracket(q, 'Y'));
    EXPECT_EQ(q, byte_pattern + 5);

    const char* unclosed = "[abc";
    const char* r = unclosed;
    EXPECT_FALSE(sqr_bracket(r, 'a'));
    EXPECT_EQ(*r, '\0');
}

}  // namespace
