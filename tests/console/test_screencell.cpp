/*
 * These tests check the cell-level text layer: how characters are picked for display, how they are
 * written out as UTF-8, and how attributed cells are stored. MapControlChar and DisplayChar decide
 * which character is drawn. AppendValidUtf8 and ToValidUtf8 write text out. The C-style helpers
 * work on ScreenCell arrays that end in a zero cell. CellString is a growable string of cells with
 * its own default attribute. SplitColourRuns groups a row into runs that share a colour.
 */
#include <gtest/gtest.h>

#include "console/cell_printer.h"
#include "console/colour_runs.h"
#include "console/screencell.h"

using qv::AppendValidUtf8;
using qv::DefaultCellAttr;
using qv::DisplayChar;
using qv::MapControlChar;
using qv::ReplacementChar;
using qv::SplitColourRuns;
using qv::ToValidUtf8;

// The table covers the C0 codes, DEL, the C1 range 0x80–0x9F and the bidirectional format controls
// (0x061C, 0x200E–0x200F, 0x202A–0x202E, 0x2066–0x2069). It also checks the code points just
// outside each of those ranges, which must come back unchanged.
TEST(ControlGlyphs, MapToCp437SymbolsAndHouse) {
    struct Case {
        wchar_t in, out;
    } cases[] = {
        {1, 0x263A},
        {7, 0x2022},
        {16, 0x25BA},
        {24, 0x2191},
        {27, 0x2190},
        {31, 0x25BC},
        {127, 0x2302},
        {0x80, 0x2302},
        {159, 0x2302},
        {L' ', L' '},
        {L'A', L'A'},
        {160, 160},
        {0x2500, 0x2500},
        // Bidirectional controls show, and nothing next to them changes.
        {0x061C, 0x2302},
        {0x200E, 0x2302},
        {0x200F, 0x2302},
        {0x202A, 0x2302},
        {0x202B, 0x2302},
        {0x202C, 0x2302},
        {0x202D, 0x2302},
        {0x202E, 0x2302},
        {0x2066, 0x2302},
        {0x2067, 0x2302},
        {0x2068, 0x2302},
        {0x2069, 0x2302},
        {0x061B, 0x061B},
        {0x200D, 0x200D},
        {0x2010, 0x2010},
        {0x2029, 0x2029},
        {0x202F, 0x202F},
        {0x2065, 0x2065},
        {0x206A, 0x206A},
        {0x05D0, 0x05D0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapControlChar(c.in), c.out) << int(c.in);
}

// Zero, surrogates, values past 0x10FFFF and the line and paragraph separators are all drawn as
// ReplacementChar. MapControlChar leaves 0x2029 as it is, so the separators are handled by
// DisplayChar itself. Ordinary control codes still go through the glyph map, so 5 becomes 0x2663.
TEST(ControlGlyphs, WhatIsNotAScalarValueIsDrawnAsReplacement) {
    for (wchar_t c : {wchar_t(0), wchar_t(0xD800), wchar_t(0xDC80), wchar_t(0xDCFF), wchar_t(0xDFFF),
                      wchar_t(0x110000), wchar_t(-1), wchar_t(0x2028), wchar_t(0x2029)})
        EXPECT_EQ(DisplayChar(c), ReplacementChar) << std::hex << unsigned(c);
    EXPECT_EQ(DisplayChar(0x10FFFF), 0x10FFFF);
    EXPECT_EQ(DisplayChar(5), 0x2663);
}

// Each call returns the number of bytes it appended. A lone surrogate is counted at the length of
// the substitute it writes, not at the length of its own value.
TEST(ValidUtf8, ByteCountsFollowTheBytesProduced) {
    std::string out;
    EXPECT_EQ(AppendValidUtf8(out, L'a'), 1);
    EXPECT_EQ(AppendValidUtf8(out, 0xE9), 2);
    EXPECT_EQ(AppendValidUtf8(out, 0x2500), 3);
    EXPECT_EQ(AppendValidUtf8(out, 0x1F600), 4);
    EXPECT_EQ(AppendValidUtf8(out, 0xDC80), 3);  // written as U+FFFD
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_EQ(ToValidUtf8(L"x\xDC80y"), "x\xEF\xBF\xBDy");
}

// The overloads mirror the C string functions. Length counts cells up to the first cell whose ch
// is 0.
TEST(CellArrays, CopyConcatenateAndMeasure) {
    ScreenCell buf[16];
    // The narrow form gives every copied cell the one attribute passed in.
    strcpy(buf, "ab", 0x1F);
    EXPECT_EQ(strlen(buf), 2);
    EXPECT_EQ(buf[1], ScreenCell(L'b', 0x1F));
    // The two appended cells take attribute 0x20, and the cells already there keep 0x1F. 2 + 2
    // gives length 4, and the zero cell lands at index 4.
    strcat(buf, L"\x2500z", 0x20);
    EXPECT_EQ(strlen(buf), 4);
    EXPECT_EQ(buf[2], ScreenCell(0x2500, 0x20));
    EXPECT_EQ(buf[4].ch, 0);

    // 8-bit text is copied byte by byte, without conversion.
    strcpy(buf, "\xE9", 7);
    EXPECT_EQ(buf[0].ch, 0xE9);

    // strncpy stops after n cells even without reaching the terminator.
    ScreenCell fill[4] = {{L'x', 1}, {L'x', 1}, {L'x', 1}, {0, 0}};
    // Both cells are written with attribute 2. fill[2] and the old terminator in fill[3] are left
    // as they were.
    strncpy(fill, L"abc", 2, 2);
    EXPECT_EQ(fill[1], ScreenCell(L'b', 2));
    EXPECT_EQ(fill[2], ScreenCell(L'x', 1));

    ScreenCell copy[16];
    // buf now holds only the one cell 0xE9. fill has three cells before its terminator (a, b, x),
    // so copy comes to 1 + 3 = 4 cells.
    strcpy(copy, buf);
    strcat(copy, fill);
    EXPECT_EQ(strlen(copy), 4);
    EXPECT_EQ(copy[1], ScreenCell(L'a', 2));
}

// Fifty appends go past the inline storage. The string must then move to a larger buffer without
// losing any cells or the default attribute.
TEST(CellStringTest, GrowsPastTheInlineBufferAndKeepsItsCells) {
    CellString s;
    s.SetDefaultAttr(0x1E);
    for (int i = 0; i < 50; ++i)
        s += wchar_t(L'a' + i % 26);
    EXPECT_EQ(s.length(), 50);
    EXPECT_GE(s.capacity(), 50);
    EXPECT_EQ(s[25], ScreenCell(L'z', 0x1E));
    EXPECT_EQ(s.data()[50].ch, 0);  // always terminated

    CellString copy(s);
    CellString moved(std::move(copy));
    EXPECT_TRUE(moved == s);
    // Appending the string to itself must work even if the buffer is reallocated while the source
    // is being read. Index 99 maps to i = 49, and 49 % 26 = 23 gives 'x'.
    s += s;  // appending itself
    EXPECT_EQ(s.length(), 100);
    EXPECT_EQ(s[99], ScreenCell(L'x', 0x1E));
}

TEST(CellStringTest, ConstructionAndAssignmentForms) {
    // The constructor decodes UTF-8, so the five bytes become three cells.
    CellString utf8("\xC3\xA9t\xC3\xA9", 0x17);  // decoded as UTF-8
    EXPECT_EQ(utf8.length(), 3);
    EXPECT_EQ(utf8[0], ScreenCell(0xE9, 0x17));

    CellString bytes;
    bytes.SetDefaultAttr(0x30);
    // Assigning a narrow string does not decode it: each byte becomes one cell with the default
    // attribute set above.
    bytes = "\xC3\xA9";  // one byte per cell
    EXPECT_EQ(bytes.length(), 2);
    EXPECT_EQ(bytes[0], ScreenCell(0xC3, 0x30));

    CellString wide;
    wide = L"ok";
    EXPECT_EQ(wide[1], ScreenCell(L'k', DefaultCellAttr));
    wide += Westring(L"!");
    wide += ScreenCell(L'?', 0x4F);
    EXPECT_EQ(wide.Text(), Westring(L"ok!?"));
    EXPECT_EQ(wide[3].attr, 0x4F);

    // Concatenation keeps each part's attributes, so 'c' at index 2 still has attribute 2.
    CellString sum = CellString(L"ab", 1) + CellString(L"cd", 2);
    EXPECT_EQ(sum.Text(), Westring(L"abcd"));
    EXPECT_EQ(sum[2].attr, 2);
}

TEST(CellStringTest, AppendLeftMidPadRchr) {
    CellString s(L"hello", 1);
    // The third argument caps the number of characters taken, so only "wor" is appended, with
    // attribute 2. A cap larger than the text, as in the next call, stops at the terminator
    // instead.
    s.Append(L"world", 2, 3);
    EXPECT_EQ(s.Text(), Westring(L"hellowor"));
    s.Append(L"!", 3, 10);
    EXPECT_EQ(s.Text(), Westring(L"hellowor!"));
    ScreenCell tail[] = {{L'x', 4}, {L'y', 4}, {0, 0}};
    s.Append(tail);
    EXPECT_EQ(s.Text(), Westring(L"hellowor!xy"));
    // With a count of 1 only the first tail cell is appended, so s is now "hellowor!xyx" with 12
    // cells.
    s.Append(tail, 1);
    EXPECT_EQ(s.length(), 12);

    struct MidCase {
        int start, n;
        const wchar_t* want;
    } mids[] = {{0, 5, L"hello"}, {5, -1, L"wor!xyx"}, {9, 100, L"xyx"}, {-3, 2, L"he"}, {50, 2, L""}};
    for (const MidCase& m : mids)
        EXPECT_EQ(s.mid(m.start, m.n).Text(), Westring(m.want)) << m.start << "," << m.n;
    EXPECT_EQ(s.left(-1).length(), 0);
    EXPECT_EQ(s.left(99).length(), 12);
    EXPECT_EQ(s.left(4).Text(), Westring(L"hell"));

    // The added blanks carry attribute 5, the same as the text in this case.
    CellString padded = CellString(L"ab", 5).pad(4);
    EXPECT_EQ(padded.Text(), Westring(L"ab  "));
    EXPECT_EQ(padded[3].attr, 5);
    EXPECT_EQ(padded.pad(2).length(), 4);  // never cut

    // In "hellowor" the last 'o' is at index 6. A character that does not occur gives -1.
    EXPECT_EQ(s.rchr(L'o'), 6);
    EXPECT_EQ(s.rchr(L'q'), -1);

    s.copy(tail, 2);
    EXPECT_EQ(s.Text(), Westring(L"xy"));
    // allocate empties the string while reserving at least the requested capacity.
    s.allocate(100);
    EXPECT_EQ(s.length(), 0);
    EXPECT_GE(s.capacity(), 100);
}

// A blank whose background nibble matches the current run (0x14 inside a run of 0x1F) joins that
// run. A blank on another background (0x2F) starts a run of its own. Non-blank cells break the run
// on any change of attribute, such as 0x1F to 0x1E.
TEST(ColourRuns, BlanksBreakRunsOnlyForTheirBackground) {
    // "ab" in 0x1F, a blank with another foreground but the same background,
    // "c" in 0x1F, a blank on another background, "d" in 0x1E.
    ScreenCell row[] = {{L'a', 0x1F}, {L'b', 0x1F}, {L' ', 0x14}, {L'c', 0x1F},
                        {L' ', 0x2F}, {L'd', 0x1E}, {L'e', 0x1E}};
    auto runs = SplitColourRuns(row, 7);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].length, 4);
    EXPECT_EQ(runs[0].attr, 0x1F);
    EXPECT_EQ(runs[1].start, 4);
    EXPECT_EQ(runs[1].length, 1);
    EXPECT_EQ(runs[1].attr, 0x2F);
    EXPECT_EQ(runs[2].start, 5);
    EXPECT_EQ(runs[2].length, 2);
    EXPECT_TRUE(SplitColourRuns(row, 0).empty());
}
