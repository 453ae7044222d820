// The pieces the viewer's screen is made of: hex rows, the heading and its
// position, the cutting of lines into rows, hex offsets typed by the user,
// the translation code pages and the per-file records.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tui/config.h"
#include "viewer/file_status.h"
#include "viewer/hex_offset.h"
#include "viewer/hex_row.h"
#include "viewer/line_colouring.h"
#include "viewer/line_pieces.h"
#include "viewer/view_codepage.h"
#include "viewer/view_heading.h"

namespace {

// Copies a Westring into a std::wstring so that EXPECT_EQ can compare and print it.
std::wstring text(const Westring& s) { return s.c_str(); }

TEST(HexRow, SixteenBytesInFourGroupsThenTheCharacters) {
    const int bytes[16] = {'H', 'e', 'l', 'l', 'o', 0, 0x0A, 0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Under code page 1252, byte 0 shows as '.' and 0xFF as U+00FF. The four groups of four bytes
    // are split by U+2502.
    const Westring row = HexRowText(0x10, bytes, 16, ByteTranslation(1252));
    EXPECT_EQ(text(row),
              L"00000010 48 65 6C 6C \u2502 6F 00 0A FF \u2502 61 62 63 64 \u2502 65 66 67 68  "
              L"Hello.\n\u00FFabcdefgh");
    // A full row ends 16 characters after HexTextColumn.
    EXPECT_EQ(row.strlen(), HexTextColumn + 16);
}

TEST(HexRow, AShortRowStopsAtTheEndAndUnreadableBytesShowAsQuestionMarks) {
    const int bytes[2] = {'A', HexUnreadable};
    const Westring row = HexRowText(0x20, bytes, 2, ByteTranslation(1252));
    EXPECT_EQ(text(row), L"00000020 41 ?? " + std::wstring(HexTextColumn - 15, L' ') + L"A.");
}

TEST(HexRow, OffsetsPastFourGigabytesTakeMoreDigitsAndPushTheCharacters) {
    const int bytes[1] = {'z'};
    const std::int64_t offset = 0x123456789ALL;
    const Westring row = HexRowText(offset, bytes, 1, ByteTranslation(1252));
    EXPECT_EQ(text(row).substr(0, 14), L"123456789A 7A ");
    // 11 counts ten offset digits and a space, 48 counts sixteen bytes at three characters each,
    // and 6 counts the three separators with their spaces.
    EXPECT_EQ(HexTextStart(offset), 11 + 48 + 6);
    EXPECT_EQ(row[HexTextStart(offset)], L'z');
}

TEST(ViewPosition, ComputedFromTheOffsetReachedWithoutOverflow) {
    struct Case {
        std::int64_t reached, size;
        int percent, hundredths;
    };
    // Division by zero is avoided: an empty file counts as 100%. 1/3 gives 33.33, and 5 GiB of 6
    // GiB gives 83.33. Near 2^62 the result must be 99.99, neither rounded up to 100 nor
    // overflowed.
    const Case cases[] = {
        {0, 0, 100, 0},                        // empty file
        {50, 200, 25, 0},                      //
        {1, 3, 33, 33},                        //
        {200, 200, 100, 0},                    // the end
        {(1LL << 62) - 1, 1LL << 62, 99, 99},  // no overflow near 2^62
        {5LL << 30, 6LL << 30, 83, 33},        //
    };
    for (const Case& c : cases) {
        const ViewPosition p = PositionOf(c.reached, c.size);
        EXPECT_EQ(p.percent, c.percent) << c.reached << "/" << c.size;
        EXPECT_EQ(p.hundredths, c.hundredths) << c.reached << "/" << c.size;
    }
    // A line of 100 bytes in 50 cells, 20 of them shown.
    EXPECT_EQ(ReachedOffset(1000, 1100, 50, 20), 1040);
    // 20 of 50 cells is 2/5 of the 100 bytes, which gives 1040 above. With no cells the offset
    // stays at the line start.
    EXPECT_EQ(ReachedOffset(1000, 1100, 0, 0), 1000);
}

TEST(ViewHeading, ThreeFieldsOverTheScreenWidth) {
    // 'View: ' and the path fill 26 cells, and 39 blanks bring the encoding to index 65. '
    // 7.05%' fills the last nine cells: 26 + 39 + 6 + 9 = 80.
    const Westring heading = HeadingText(80, L"/home/user/notes.txt", L"UTF-8", ViewPosition{7, 5});
    EXPECT_EQ(heading.strlen(), 80);
    EXPECT_EQ(text(heading),
              std::wstring(L"View: /home/user/notes.txt").append(65 - 26, L' ') + L"UTF-8 " + L"    7.05%");
    // A long path is shortened to width - 22 characters.
    Westring long_path(L"/");
    for (int i = 0; i < 20; ++i)
        long_path += L"directory/";
    // A default ViewPosition shows as 100.00%.
    const Westring shortened = HeadingText(80, long_path, L"CP1252", ViewPosition{});
    EXPECT_EQ(shortened.strlen(), 80);
    EXPECT_EQ(text(shortened).substr(65), L"CP1252  100.00%");
    // 80 - 22 is 58 cells of path after 'View: ', leaving a blank at index 64 just before the
    // encoding.
    EXPECT_EQ(text(shortened).substr(6 + 58, 1), L" ");
}

TEST(LinePieces, UnwrappedRowsEndInAMarkWhenTheLineGoesOn) {
    const CellString line(L"abcdefghij", 0x17);
    PieceLayout layout;
    layout.width = 4;
    layout.mark_attr = 0x1E;
    CellString row = LinePiece(line, 0, layout);
    // At width 4, three characters and the mark show that the line goes on. The mark has mark_attr
    // rather than the line's colour.
    EXPECT_EQ(text(row.Text()), L"abc\u00BB");
    EXPECT_EQ(row[3].attr, 0x1E);
    layout.left_column = 6;
    EXPECT_EQ(text(LinePiece(line, 0, layout).Text()), L"ghij");  // the line ends here: no mark
    layout.left_column = 40;
    // Scrolled past the line's end, the row is empty. Unwrapped, a line takes one row.
    EXPECT_EQ(LinePiece(line, 0, layout).length(), 0);
    EXPECT_EQ(LineRows(10, layout), 1);
}

TEST(LinePieces, WrappedLinesTakeOneRowPerStartedWidth) {
    const CellString line(L"abcdefghij", 0x17);
    PieceLayout layout;
    layout.width = 4;
    layout.wrap = true;
    // Row 1 holds characters 4 to 7 and row 2 the last two. Ten characters need 3 rows, eight need
    // exactly 2, and an empty line still needs 1. The last row starts at 8, 4 and 0 for these
    // lengths, and at 0 without wrap.
    EXPECT_EQ(text(LinePiece(line, 1, layout).Text()), L"efgh");
    EXPECT_EQ(text(LinePiece(line, 2, layout).Text()), L"ij");
    EXPECT_EQ(LineRows(10, layout), 3);
    EXPECT_EQ(LineRows(8, layout), 2);
    EXPECT_EQ(LineRows(0, layout), 1);
    EXPECT_EQ(CalcLastLineOffset(10, layout), 8);
    EXPECT_EQ(CalcLastLineOffset(8, layout), 4);
    EXPECT_EQ(CalcLastLineOffset(4, layout), 0);
    layout.wrap = false;
    EXPECT_EQ(CalcLastLineOffset(10, layout), 0);
}

TEST(PlainColouring, TabsGoToTheNextMultipleOfTheTabWidth) {
    PlainColouring plain(0x1B);
    CellString cells;
    const wchar_t line[] = L"a\tbc\td";
    plain.ProcessLine(line, 6, 4, cells, 100);
    // 'a' is followed by a tab to column 4, then 'bc' and a tab to 8, then 'd': 9 cells. With tab
    // width 1 each tab is a single blank.
    EXPECT_EQ(text(cells.Text()), L"a   bc  d");
    EXPECT_EQ(cells[1].attr, 0x1B);
    EXPECT_EQ(CellLength(line, 6, 4), 9);
    plain.ProcessLine(line, 6, 1, cells, 100);
    EXPECT_EQ(text(cells.Text()), L"a bc d");
    // Only the cells a screen can show of a huge line are made.
    plain.ProcessLine(line, 6, 4, cells, 5);
    // A limit of 5 cuts the row right after 'b'.
    EXPECT_EQ(text(cells.Text()), L"a   b");
}

TEST(HexOffset, LeadingHexDigitsWithoutOverflow) {
    struct Case {
        const wchar_t* typed;
        std::int64_t value;
    };
    const Case cases[] = {
        {L"1F", 0x1F},
        {L"abcDEF", 0xABCDEF},
        {L"10zz", 0x10},
        {L"x10", 0},
        {L"", 0},
        {L"7FFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max()},
        {L"FFFFFFFFFFFFFFFF", std::numeric_limits<std::int64_t>::max()},
        {L"123456789ABCDEF0123", std::numeric_limits<std::int64_t>::max()},
    };
    // Digits are read up to the first non-hex character, so text that starts with one gives 0. Any
    // value past the int64 maximum stays at that maximum.
    for (const Case& c : cases)
        EXPECT_EQ(xtoi(c.typed), c.value) << Westring(c.typed);
}

TEST(ViewCodePage, TheListIsSteppedThroughWithOneStepWithoutTranslation) {
    // The code page steps through TranslateCP's list and then 0, and wraps around. viewCPPos keeps
    // the position between calls, so it is reset here.
    qv::set_default_config(config);
    config.TranslateCP = "850,1252";
    viewCPPos = 0;
    int cp = -1;
    const int expected[] = {850, 1252, 0, 850, 1252, 0};
    for (int e : expected) {
        SwitchViewCodePage(cp);
        EXPECT_EQ(cp, e);
    }
    // The default text code page counts as no translation.
    config.TranslateCP = Estring(std::to_string(DefaultTextCodePage()).c_str());
    viewCPPos = 0;
    SwitchViewCodePage(cp);
    EXPECT_EQ(cp, 0);
    // Reset so that later code starts at the beginning of the list.
    viewCPPos = 0;
}

// Two names that differ in case are two files on this system.
TEST(FileStatusStore, RecordsByExactPathAndSixtyFourBitOffsets) {
    FileStatusStore store;
    EXPECT_EQ(store.Find(L"/tmp/A.txt"), nullptr);
    // Find gives null for an unknown path. Get creates a record with viewTop -1 and
    // FormatNotFixed, and later returns that same record.
    HISTREC& record = store.Get(L"/tmp/A.txt");
    EXPECT_EQ(record.viewTop, -1);
    EXPECT_EQ(record.format, FormatNotFixed);
    // 5 << 30 doesn't fit in 32 bits, so viewTop must keep all 64.
    record.viewTop = 5LL << 30;
    EXPECT_EQ(&store.Get(L"/tmp/A.txt"), &record);
    EXPECT_EQ(store.Find(L"/tmp/A.txt")->viewTop, 5LL << 30);
    // Paths compare exactly: a name that differs in case gets a second record, which makes Count
    // 2.
    EXPECT_EQ(store.Find(L"/tmp/a.txt"), nullptr);
    EXPECT_NE(&store.Get(L"/TMP/a.TXT"), &record);
    EXPECT_EQ(store.Count(), 2);
}

}  // namespace
