// Word characters and the word-right step.
#include "tui/wordchars.h"

#include <gtest/gtest.h>

#include "tui/config.h"

namespace {

// Beyond ASCII the result depends on the code point, as the cases list; NUL, the lone surrogate
// 0xDC80 and a value above 0xFFFF do not count.
TEST(WordChars, LettersDigitsAndUnderscore) {
    const struct {
        wchar_t c;
        bool word;
    } cases[] = {
        {L'a', true},   {L'Z', true},    {L'0', true},    {L'9', true},    {L'_', true},
        {L' ', false},  {L'-', false},   {L'.', false},   {L'/', false},   {L'@', false},
        {0x00E9, true}, {0x00D7, false}, {0x00DF, true},  {0x0416, true},  {0x05D0, true},
        {0x0663, true}, {0x4E2D, true},  {0xAC00, true},  {0x2013, false}, {0x3000, false},
        {0xFF21, true}, {0xFFFD, false}, {0x0000, false}, {0xDC80, false}, {0x1F600, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iswordchar(c.c), c.word) << std::hex << static_cast<int>(c.c);
}

TEST(WordChars, EightBitForm) {
    const struct {
        unsigned char c;
        bool word;
    } cases[] = {
        {'a', true},   {'Z', true},  {'5', true},  {'_', true},  {' ', false},  {'-', false},
        {0x7F, false}, {0x80, true}, {0xE9, true}, {0xFE, true}, {0xFF, false}, {0, false},
    };
    // The cast selects the char overload. Bytes 0x80 to 0xFE count as word characters, while 0x7F
    // and 0xFF do not.
    for (const auto& c : cases)
        EXPECT_EQ(iswordchar(static_cast<char>(c.c)), c.word) << int(c.c);
}

// Plain skips the word characters at the start and then everything up to the next word character;
// brief first skips non-word characters and then one word. For a.b, plain passes a and the dot and
// stops at 2, while brief stops at 1.
TEST(WordRight, StartOfTheNextWordOrEndOfThisOne) {
    const struct {
        const wchar_t* text;
        int plain;
        int brief;
    } cases[] = {
        {L"foo bar", 4, 3}, {L"  foo", 2, 5}, {L"foo", 3, 3}, {L"", 0, 0},
        {L"a.b", 2, 1},     {L".. x", 3, 4},  {L"x", 1, 1},   {L"foo  ", 5, 3},
    };
    for (const auto& c : cases) {
        int length = static_cast<int>(std::wcslen(c.text));
        EXPECT_EQ(WordRight(c.text, length, false), c.plain) << Westring(c.text);
        EXPECT_EQ(WordRight(c.text, length, true), c.brief) << Westring(c.text);
        // The overloads without a flag read config.BriefWordRight, and each pass leaves it false.
        config.BriefWordRight = true;
        EXPECT_EQ(WordRight(Westring(c.text)), c.brief);
        config.BriefWordRight = false;
        EXPECT_EQ(WordRight(Westring(c.text)), c.plain);
    }
}

}  // namespace
