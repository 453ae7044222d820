#include "core/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "core/westring.h"

namespace {

// These copy out through c_str so EXPECT_EQ compares text by content rather than by pointer.
std::wstring W(const Westring& s) { return s.c_str(); }
std::string E(const Estring& s) { return s.c_str(); }

// Two code page numbers may share one converter name, as 878 and 20866 do here.
TEST(CodePage, ConverterNames) {
    const struct {
        int codepage;
        const char* name;
    } cases[] = {
        {819, "ISO-8859-1"}, {878, "KOI8-R"},  {20866, "KOI8-R"},
        {850, "CP850"},      {1252, "CP1252"}, {437, "CP437"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::CodePageConverterName(c.codepage), c.name) << c.codepage;
}

struct DecodeCase {
    int codepage;
    const char* bytes;
    const wchar_t* text;
    bool accepted;
};

// Each row holds a code page, the input bytes, the text decoding must give, and whether
// FromCodePage reports the input as fully accepted.
const DecodeCase decode_cases[] = {
    {850, "\x82t\x82", L"\u00e9t\u00e9", true},
    {850, "\xc9\xcd\xbb\xb0", L"\u2554\u2550\u2557\u2591", true},
    {1252, "\x80 caf\xe9", L"\u20ac caf\u00e9", true},
    {1252,
     "a\x81"
     "b",
     L"a\u2302"
     L"b",
     false},  // 0x81 is unassigned
    {1252, "\x81\x8d\x8f", L"\u2302\u2302\u2302", false},
    {878, "\xf0\xd2\xc9\xd7\xc5\xd4", L"\u041f\u0440\u0438\u0432\u0435\u0442", true},
    {20866, "\xc1\xe1", L"\u0430\u0410", true},
    {819, "\xa4\xe9", L"\u00a4\u00e9", true},
    {932, "\x82\xa0x", L"\u3042x", true},
    // A lead byte the input ends after: one substitute, and the loop ends.
    {932, "a\x82", L"a\u2302", false},
    {932, "\x82\xa0\x82", L"\u3042\u2302", false},
};

TEST(CodePage, Decodes) {
    for (const DecodeCase& c : decode_cases) {
        SCOPED_TRACE(::testing::Message() << c.codepage << " " << c.bytes);
        Westring s;
        // FromCodePage returns the acceptance flag and leaves the decoded text in s even when it
        // returns false.
        EXPECT_EQ(s.FromCodePage(c.bytes, c.codepage), c.accepted);
        EXPECT_EQ(W(s), c.text);
        EXPECT_EQ(W(Westring(c.bytes, c.codepage)), c.text);
    }
}

TEST(CodePage, EncodesBackWhatItAccepted) {
    for (const DecodeCase& c : decode_cases) {
        // Rows with substitutes are skipped because their text cannot encode back to the original
        // bytes.
        if (!c.accepted)
            continue;
        SCOPED_TRACE(::testing::Message() << c.codepage << " " << c.bytes);
        // It starts true so the test proves ToCodePage clears the flag rather than leaving it
        // untouched.
        bool substituted = true;
        EXPECT_EQ(E(Westring(c.text).ToCodePage(c.codepage, &substituted)), c.bytes);
        EXPECT_FALSE(substituted);
    }
}

TEST(CodePage, UnrepresentableCharactersAreSubstitutedNotDropped) {
    bool substituted = false;
    // The character with no mapping in 850 becomes one '?', and its neighbours keep their places.
    EXPECT_EQ(E(Westring(L"a\u20acb").ToCodePage(850, &substituted)), "a?b");
    EXPECT_TRUE(substituted);

    std::wstring mixed;
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        mixed += L"\u4e00x";  // no single-byte code page has CJK
        expected += "?x";
    }
    EXPECT_EQ(E(Westring(mixed.c_str()).ToCodePage(1252, &substituted)), expected);
    EXPECT_TRUE(substituted);
}

TEST(CodePage, OutputLongerThanTheInputGrowsTheBuffer) {
    // 300 wide characters become 600 bytes in code page 932, so the output outgrows the input
    // length, and decoding must give back the same text.
    std::wstring text(300, L'\u3042');
    Estring sjis = Westring(text.c_str()).ToCodePage(932);
    EXPECT_EQ(sjis.strlen(), 600);
    Westring back;
    EXPECT_TRUE(back.FromCodePage(sjis.c_str(), 932));
    EXPECT_EQ(W(back), text);
}

TEST(CodePage, UndecodableUtf8BytesGoBackAsThemselves) {
    Westring name;
    name.FromUTF8("caf\xe9");  // a Latin-1 name on a UTF-8 system
    bool substituted = true;
    // Bytes FromUTF8 could not decode must come out of ToCodePage unchanged, and that does not
    // count as a substitution.
    EXPECT_EQ(E(name.ToCodePage(1252, &substituted)), "caf\xe9");
    EXPECT_FALSE(substituted);
}

TEST(CodePage, UnknownCodePage) {
    Westring s(L"keep");
    // An unknown code page fails and also clears what s held before.
    EXPECT_FALSE(s.FromCodePage("abc", 99999));
    EXPECT_TRUE(s.empty());
    bool substituted = false;
    // Encoding to an unknown code page yields an empty string and reports a substitution.
    EXPECT_EQ(E(Westring(L"abc").ToCodePage(99999, &substituted)), "");
    EXPECT_TRUE(substituted);
}

TEST(CodePage, TextCodePageConversions) {
    // Estring::codepage is global state, so it is saved and restored so that later tests see the
    // original setting.
    const int saved = Estring::codepage;
    Estring::codepage = 866;
    EXPECT_EQ(W(MkWestring(Estring("\x8f\xe0\xa8\xa2\xa5\xe2"))), L"\u041f\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(E(MkEstring(Westring(L"\u0430\u0431"))), "\xa0\xa1");
    // MkEstring and MkWestring pass a value that already has the target type through unchanged.
    EXPECT_EQ(E(MkEstring(Estring("as is"))), "as is");
    EXPECT_EQ(W(MkWestring(Westring(L"as is"))), L"as is");
    Estring::codepage = saved;
}

TEST(CodePage, DefaultTextCodePageFallsBackToLatin1) {
    qv::SetDefaultTextCodePage(0);
    EXPECT_EQ(DefaultTextCodePage(), 819);
    qv::SetDefaultTextCodePage(1251);
    EXPECT_EQ(DefaultTextCodePage(), 1251);
    // The reset to 0 puts the fallback back for later tests.
    qv::SetDefaultTextCodePage(0);
}

}  // namespace
