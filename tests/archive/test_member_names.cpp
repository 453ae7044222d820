/*
 * Checks the helpers that turn stored member names into shown ones. clean_member_path rewrites
 * paths into a relative, slash-separated form and flags a leading ./ and parts that would climb
 * out of the tree. DecodeUtf16Name and DecodeSevenZipName read little-endian 16-bit units.
 * Whatever is no character comes back as escapes DC80–DCFF, one per byte, which utf8 writes back
 * as those bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/member_names.h"
#include "archive/member_path.h"
#include "support/files.h"

namespace {

TEST(MemberPath, StoredPathsAreCleanedBeforeTheyAreShown) {
    // Backslashes become slashes, and leading slashes and drive letters go. Parts that are . or
    // empty are dropped, and each .. becomes U+2025 and sets leaves_tree. Names that merely
    // contain dots stay as they are. dot_slash is set for ./a/./b//c/ and for ., not for a/.
    struct Case {
        const wchar_t* stored;
        const wchar_t* path;
        bool dot_slash;
        bool leaves_tree;
    } cases[] = {
        {L"a/b/c.txt", L"a/b/c.txt", false, false},
        {L"a\\b\\c.txt", L"a/b/c.txt", false, false},
        {L"/etc/passwd", L"etc/passwd", false, false},
        {L"//server/share/x", L"server/share/x", false, false},
        {L"C:\\dos\\x.exe", L"dos/x.exe", false, false},
        {L"c:x", L"x", false, false},
        {L"./a/./b//c/", L"a/b/c", true, false},
        {L".", L"", true, false},
        {L"a/.", L"a", false, false},
        {L"../x", L"\x2025/x", false, true},
        {L"a/../../b", L"a/\x2025/\x2025/b", false, true},
        {L"..\\..\\evil", L"\x2025/\x2025/evil", false, true},
        {L"a/..b/c..", L"a/..b/c..", false, false},
        {L"...", L"...", false, false},
        {L"", L"", false, false},
    };
    for (const Case& c : cases) {
        const MemberPath clean = clean_member_path(Westring(c.stored));
        EXPECT_EQ(std::wstring(clean.path.c_str()), std::wstring(c.path)) << utf8(Westring(c.stored));
        EXPECT_EQ(clean.dot_slash, c.dot_slash) << utf8(Westring(c.stored));
        EXPECT_EQ(clean.leaves_tree, c.leaves_tree) << utf8(Westring(c.stored));
    }
}

TEST(MemberNames, Utf16UnitsCombinePairsAndKeepLoneSurrogatesAsBytes) {
    // A lone surrogate becomes the three bytes UTF-8 would give it, each as an escape: D800 gives
    // ED A0 80, so DCED DCA0 DC80. A valid pair such as D83D DE00 combines into U+1F600.
    struct Case {
        const char* what;
        std::string units;  // UTF-16LE
        std::wstring name;
    } cases[] = {
        {"a pair", std::string("\x3D\xD8\x00\xDE", 4), L"\U0001F600"},
        {"a lone high unit",
         std::string("a\0\x00\xD8"
                     "b\0",
                     6),
         L"a\xDCED\xDCA0\xDC80"
         L"b"},
        {"a lone low unit", std::string("\x00\xDE", 2), L"\xDCED\xDCB8\xDC80"},
        {"a high unit at the end", std::string("x\0\x3D\xD8", 4), L"x\xDCED\xDCA0\xDCBD"},
        {"two high units", std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6), L"\xDCED\xDCA0\xDCBD\U0001F600"},
        {"a zero unit ends the name", std::string("a\0\0\0b\0", 6), L"a"},
    };
    for (const Case& c : cases) {
        const Westring name =
            DecodeUtf16Name(reinterpret_cast<const unsigned char*>(c.units.data()), c.units.size() / 2);
        EXPECT_EQ(std::wstring(name.c_str()), c.name) << c.what;
    }
    // Written back, the escapes give the bytes UTF-8 would have given.
    const std::string lone("\x00\xD8", 2);
    EXPECT_EQ(utf8(DecodeUtf16Name(reinterpret_cast<const unsigned char*>(lone.data()), 1)), "\xED\xA0\x80");
}

TEST(MemberNames, SevenZipUnitsOfBytesOutsideTheLocaleAreThoseBytes) {
    // Units EF80–EFFF become the byte escapes DC80–DCFF. Other units, EF41 and F000 here, are kept
    // as characters.
    struct Case {
        const char* what;
        std::string units;  // UTF-16LE
        std::wstring name;
    } cases[] = {
        {"a Latin-1 byte p7zip could not decode", std::string("c\0\xE9\xEF", 4), L"c\xDCE9"},
        {"the highest byte", std::string("\xFF\xEF", 2), L"\xDCFF"},
        {"a real e-acute stays", std::string("\xE9\0", 2), L"\xE9"},
        {"no byte below 0x80 is stored so", std::string("\x41\xEF", 2), L"\xEF41"},
        {"nor is U+F000", std::string("\x00\xF0", 2), L"\xF000"},
    };
    for (const Case& c : cases) {
        const Westring name =
            DecodeSevenZipName(reinterpret_cast<const unsigned char*>(c.units.data()), c.units.size() / 2);
        EXPECT_EQ(std::wstring(name.c_str()), c.name) << c.what;
    }
    const std::string latin("c\0a\0f\0\xE9\xEF", 8);
    // The escape is written back as the single byte E9, so caf\xE9 comes out in Latin-1, not as
    // UTF-8.
    EXPECT_EQ(utf8(DecodeSevenZipName(reinterpret_cast<const unsigned char*>(latin.data()), 4)), "caf\xE9");
}

}  // namespace
