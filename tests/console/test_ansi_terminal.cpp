/*
 * Feeds child output to the terminal emulator attached to an 80 x 25 headless console and checks
 * what it leaves painted. Two parameterised tables drive most tests: ScreenTable writes each
 * case's chunks one Write at a time and compares every row and the cursor, and ColourTable checks
 * the attribute of the first cell after an SGR sequence. The single tests cover erasing colours,
 * the alternate screen, ending the pty, huge repeat counts, overlong strings, cursor visibility,
 * the bell, and how many paint batches one chunk takes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal_fixture.h"

namespace {

using namespace std::string_literals;

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Chunks of child output against the rows they leave on the 80 x 25 screen
// (trailing blanks removed; rows not named must be blank) and the cursor.
struct ScreenCase {
    // Turned into the test's name by CaseName, so names must stay distinct after every
    // non-alphanumeric character becomes an underscore.
    const char* name;
    // Each chunk is a separate Write, which tests sequences and UTF-8 split across calls.
    std::vector<std::string> chunks;
    std::vector<std::pair<int, std::wstring>> rows;
    // 0-based column and row of the cursor after the last chunk.
    int cursor_x, cursor_y;
};

// In 'abc\ndef' the line feed moves down without a carriage return, so def starts at column 3 and
// the cursor ends at 6. In the cut-character case the two bytes still pending when CR arrives are
// first written as two replacement characters at columns 1 and 2, then b overwrites a. In 'wrap
// scrolls only the region' rows 2 to 4 (1-based) form the region: ab fills columns 78 and 79 of
// its bottom row, c wraps, the region scrolls up one, and top on row 0 stays.
const ScreenCase screen_cases[] = {
    {"line feed keeps the column", {"abc\ndef"}, {{0, L"abc"}, {1, L"   def"}}, 6, 1},
    {"carriage return and line feed", {"abc\r\ndef"}, {{0, L"abc"}, {1, L"def"}}, 3, 1},
    {"UTF-8 split across chunks",
     {"a\xC3",
      "\xA9"
      "b"},
     {{0, L"a\u00E9b"}},
     3,
     0},
    {"three-byte character in three chunks", {"\xE2", "\x94", "\x80"}, {{0, L"\u2500"}}, 1, 0},
    {"a cut character broken by a control byte", {"a\xE2\x94", "\rb"}, {{0, L"b\uFFFD\uFFFD"}}, 1, 0},
    {"undecodable bytes",
     {"a\xFF"
      "b"},
     {{0, L"a\uFFFDb"}},
     3,
     0},
    {"NUL bytes are dropped, not the end", {"a\0b\0"s}, {{0, L"ab"}}, 2, 0},
    {"CSI across chunks", {"\x1b", "[", "3", ";", "5H", "x"}, {{2, L"    x"}}, 5, 2},
    {"unknown CSI consumed",
     {"a\x1b[>4;2mb\x1b[1$pc\x1b[?2004hd\x1b[12;3 qe\x1b[=5uf"},
     {{0, L"abcdef"}},
     6,
     0},
    {"unknown ESC consumed",
     {"a\x1b#8b\x1b)0c\x1b"
      "cd"},
     {{0, L"abcd"}},
     4,
     0},
    {"OSC ends at BEL and at ESC \\",
     {"a\x1b]0;title\x07"
      "b\x1b]2;t\x1b\\c"},
     {{0, L"abc"}},
     3,
     0},
    {"OSC: 0x9C inside UTF-8 is no terminator", {"\x1b]0;\xC4\x9Cz\x07x"}, {{0, L"x"}}, 1, 0},
    {"OSC: a lone 0x9C ends it", {"\x1b]0;ab\x9Cx"}, {{0, L"x"}}, 1, 0},
    {"OSC across chunks", {"\x1b]0;ti", "tle\x1b", "\\x"}, {{0, L"x"}}, 1, 0},
    {"wrap at the right edge", {Repeat('a', 80) + "b"}, {{0, std::wstring(80, L'a')}, {1, L"b"}}, 1, 1},
    {"the last column keeps the cursor until the next character",
     {Repeat('a', 80), "\r\n"},
     {{0, std::wstring(80, L'a')}},
     0,
     1},
    {"wrap scrolls only the region",
     {"top\x1b[2;4r\x1b[4;79Habc"},
     {{0, L"top"}, {2, std::wstring(78, L' ') + L"ab"}, {3, L"c"}},
     1,
     3},
    {"line feed below the region never leaves the screen", {"\x1b[1;5r\x1b[25;1Hx\ny"}, {{24, L"xy"}}, 2, 24},
    {"line feed below the region moves down without scrolling it",
     {"top\x1b[1;5r\x1b[10;1Hx\ny"},
     {{0, L"top"}, {9, L"x"}, {10, L" y"}},
     2,
     10},
    {"DECSTBM wants top above bottom", {"\x1b[5;5r\x1b[25;1Ha\nb"}, {{23, L"a"}, {24, L" b"}}, 2, 24},
    {"one DECSTBM parameter makes the whole screen the region",
     {"\x1b[3;6r\x1b[4r\x1b[25;1Ha\nb"},
     {{23, L"a"}, {24, L" b"}},
     2,
     24},
    {"reverse index moves up", {"\x1b[3;1Ha\x1bMb"}, {{1, L" b"}, {2, L"a"}}, 2, 1},
    {"reverse index scrolls at the region's top",
     {"\x1b[2;4r\x1b[2;1Ha\x1b[3;1Hb\x1b[2;1H\x1bMc"},
     {{1, L"c"}, {2, L"a"}, {3, L"b"}},
     1,
     1},
    {"REP", {"ab\x1b[3b"}, {{0, L"abbbb"}}, 5, 0},
    {"ICH", {"abcdef\x1b[1;3H\x1b[2@"}, {{0, L"ab  cdef"}}, 2, 0},
    {"ICH with a huge count", {"abcdef\x1b[1;3H\x1b[99999@"}, {{0, L"ab"}}, 2, 0},
    {"DCH", {"abcdef\x1b[1;2H\x1b[2P"}, {{0, L"adef"}}, 1, 0},
    {"DCH with a huge count", {"abcdef\x1b[1;2H\x1b[99999P"}, {{0, L"a"}}, 1, 0},
    {"ECH", {"abcdef\x1b[1;2H\x1b[2X"}, {{0, L"a  def"}}, 1, 0},
    {"ECH 0 blanks nothing", {"abcdef\x1b[1;2H\x1b[0X"}, {{0, L"abcdef"}}, 1, 0},
    {"ECH with a huge count", {"abcdef\x1b[1;2H\x1b[99999X"}, {{0, L"a"}}, 1, 0},
    {"IL", {"1\r\n2\r\n3\x1b[2;1H\x1b[L"}, {{0, L"1"}, {2, L"2"}, {3, L"3"}}, 0, 1},
    {"IL with a huge count", {"1\r\n2\r\n3\x1b[2;1H\x1b[99999L"}, {{0, L"1"}}, 0, 1},
    {"IL inside the region", {"\x1b[1;3r1\r\n2\r\n3\r\n4\x1b[2;1H\x1b[L"}, {{0, L"2"}, {2, L"3"}}, 0, 1},
    {"DL", {"1\r\n2\r\n3\x1b[2;1H\x1b[M"}, {{0, L"1"}, {1, L"3"}}, 0, 1},
    {"DL with a huge count", {"1\r\n2\r\n3\x1b[2;1H\x1b[99999M"}, {{0, L"1"}}, 0, 1},
    {"SU and SD", {"1\r\n2\r\n3\x1b[2S\x1b[T"}, {{1, L"3"}}, 1, 2},
    {"ED 0", {"abc\r\ndef\x1b[1;2H\x1b[J"}, {{0, L"a"}}, 1, 0},
    {"ED 1", {"abc\r\ndef\x1b[2;2H\x1b[1J"}, {{1, L"  f"}}, 1, 1},
    {"ED 2", {"abc\r\ndef\x1b[2J"}, {}, 3, 1},
    {"ED of another kind erases the cursor's line", {"abc\r\ndef\x1b[3J"}, {{0, L"abc"}}, 3, 1},
    {"EL 0", {"abcdef\x1b[1;3H\x1b[K"}, {{0, L"ab"}}, 2, 0},
    {"EL 1 includes the cursor cell", {"abcdef\x1b[1;3H\x1b[1K"}, {{0, L"   def"}}, 2, 0},
    {"EL 2", {"abcdef\x1b[1;3H\x1b[2K"}, {}, 2, 0},
    {"TAB", {"a\tb"}, {{0, L"a       b"}}, 9, 0},
    {"TAB at the right edge goes to the next line", {Repeat(' ', 75) + "\tb"}, {{1, L"b"}}, 1, 1},
    {"BS, not past column 0", {"abc\b\bX\r\b\bY"}, {{0, L"YXc"}}, 1, 0},
    {"BS from past the last column", {Repeat('a', 80) + "\bX"}, {{0, std::wstring(78, L'a') + L"Xa"}}, 79, 0},
    {"CUP with one parameter", {"\x1b[5Hx"}, {{4, L"x"}}, 1, 4},
    {"CUP clamped", {"\x1b[99;999Hx"}, {{24, std::wstring(79, L' ') + L"x"}}, 80 - 1, 24},
    {"CUU, CUD, CUF, CUB clamped", {"\x1b[3;3H\x1b[99A\x1b[99D\x1b[2B\x1b[3Cx"}, {{2, L"   x"}}, 4, 2},
    {"CHA and VPA", {"\x1b[10G\x1b[3dx"}, {{2, L"         x"}}, 10, 2},
    {"DEC special graphics", {"\x1b(0lqk_\x1b(Bq"}, {{0, L"\u250C\u2500\u2510 q"}}, 5, 0},
    {"insert mode", {"abc\x1b[1;1H\x1b[4hXY\x1b[4lZ"}, {{0, L"XYZbc"}}, 3, 0},
    {"insert mode at the row end",
     {Repeat('a', 78) + "bc\x1b[1;79H\x1b[4hXYZ"},
     {{0, std::wstring(78, L'a') + L"XY"}, {1, L"Z"}},
     1,
     1},
    {"ESC 7 and ESC 8",
     {"ab\x1b"
      "7\x1b[5;5Hc\x1b"
      "8d"},
     {{0, L"abd"}, {4, L"    c"}},
     3,
     0},
    {"VT and FF move down", {"a\vb\fc"}, {{0, L"a"}, {1, L" b"}, {2, L"  c"}}, 3, 2},
    {"CAN cancels a sequence",
     {"\x1b[3\x18"
      "1mx"},
     {{0, L"1mx"}},
     3,
     0},
    {"controls inside a CSI act at once", {"\x1b[2\r;3Hx"}, {{1, L"  x"}}, 3, 1},
    {"moving the cursor cancels a pending wrap",
     {"\x1b[1;1H" + Repeat('*', 80) + "\x1b[3;1Hx"},
     {{0, std::wstring(80, L'*')}, {2, L"x"}},
     1,
     2},
    {"autowrap stays on after CSI ? 7 l",
     {"\x1b[?7l" + Repeat('*', 160) + "x"},
     {{0, std::wstring(80, L'*')}, {1, std::wstring(80, L'*')}, {2, L"x"}},
     1,
     2},
    {"insert mode in the middle of a full row",
     {Repeat('A', 80) + "\x1b[1;2HB\x1b[1D\x1b[4h" + Repeat('*', 78) + "\x1b[4l"},
     {{0, L"A" + std::wstring(78, L'*') + L"B"}},
     79,
     0},
};

// Prints only the case name in gtest messages rather than the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScreenTable : public TerminalTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenTable, LeavesTheScreen) {
    const ScreenCase& c = GetParam();
    Attach();
    Feed(c.chunks);
    for (int y = 0; y < 25; ++y) {
        // A row the case does not name must be blank; if a row is named twice, the last entry
        // wins.
        std::wstring want;
        for (const auto& [row, text] : c.rows)
            if (row == y)
                want = text;
        EXPECT_EQ(Line(y), want) << "row " << y;
    }
    int x, y;
    con->GetCursorPos(x, y);
    EXPECT_EQ(x, c.cursor_x);
    EXPECT_EQ(y, c.cursor_y);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ScreenTable, ::testing::ValuesIn(screen_cases), CaseName<ScreenCase>);

// The colours of the cell a sequence writes, with the Command Line colour
// 0x1E (yellow on blue) as the default.
struct ColourCase {
    const char* sequence;
    int attr;
};

// As the pairs show, the high nibble is the background and the low nibble the foreground: 31 turns
// 0x1E into 0x14, 7 swaps the nibbles to 0xE1, and 4 sets the top bit, giving 0x9E. ANSI colour 1
// comes out as 4 both for 31 and for 38;5;1, and 38;5;196;42 gives 0x2C, so the 256-colour form
// takes only its own parameters and leaves 42 to set the background.
const ColourCase colour_cases[] = {
    {"x", 0x1E},
    {"\x1b[31mx", 0x14},
    {"\x1b[1;34mx", 0x19},
    {"\x1b[104mx", 0x9E},
    {"\x1b[31;42m\x1b[0mx", 0x1E},
    {"\x1b[31;42m\x1b[mx", 0x1E},
    {"\x1b[4mx", 0x9E},
    {"\x1b[4;24mx", 0x1E},
    {"\x1b[7mx", 0xE1},
    {"\x1b[7;27mx", 0x1E},
    {"\x1b[30;47m\x1b[39mx", 0x7E},
    {"\x1b[30;47m\x1b[49mx", 0x10},
    {"\x1b[92;101mx", 0xCA},
    {"\x1b[22;10mx", 0x1E},
    {"\x1b[38;5;196mx", 0x1C},
    {"\x1b[38;5;1mx", 0x14},
    {"\x1b[38;5;232mx", 0x10},
    {"\x1b[48;2;0;0;255mx", 0x9E},
    {"\x1b[38;2;250;250;250;4mx", 0x9F},
    {"\x1b[38:5:46mx", 0x1A},
    {"\x1b[38;5;196;42mx", 0x2C},
};

class ColourTable : public TerminalTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTable, GivesTheAttribute) {
    Attach(0x1E);
    Feed(GetParam().sequence);
    // Only the cell at the origin is checked, where x is written.
    EXPECT_EQ(display.AttrAt(0, 0), GetParam().attr);
}

INSTANTIATE_TEST_SUITE_P(Sgr, ColourTable, ::testing::ValuesIn(colour_cases));

TEST_F(TerminalTest, ErasingUsesTheCurrentColours) {
    Attach();
    // 44 puts 1 into the background nibble, so 0x07 becomes 0x17, and ED 2 fills every cell with
    // it, the far corner included.
    Feed("abc\x1b[44m\x1b[2J");
    EXPECT_EQ(display.AttrAt(79, 24), 0x17);
    // 41 makes 0x47; EL 1 at column 1 blanks columns 0 and 1 in that colour, leaving z.
    Feed("\x1b[1;1H\x1b[41mxyz\x1b[1;2H\x1b[1K");
    EXPECT_EQ(Line(0), L"  z");
    EXPECT_EQ(display.AttrAt(1, 0), 0x47);
}

TEST_F(TerminalTest, AlternateScreenRestoresTheScreenAndCursor) {
    // Something like the panels, in colours of their own.
    for (int y = 0; y < 25; ++y)
        con->PutStringAt(0, y, (L"panel row " + std::to_wstring(y)).c_str(), 0x1B);
    con->SetCursorPos(7, 23);
    // The panels as they were, compared cell by cell after leaving the alternate screen.
    std::unique_ptr<ScreenCell[]> saved(con->GetRect(0, 0, 80, 25));
    Attach();
    Feed("\x1b[?1049h");
    EXPECT_TRUE(Terminal().AlternateScreen());
    EXPECT_EQ(Line(0), L"");
    EXPECT_EQ(Line(23), L"");
    // Row 0 is checked after three line feeds from row 9, which scroll nothing.
    Feed("alternate\x1b[10;10Hscreen\n\n\n");
    EXPECT_EQ(Line(0), L"alternate");
    Feed("\x1b[?1049l");
    std::unique_ptr<ScreenCell[]> after(con->GetRect(0, 0, 80, 25));
    for (int i = 0; i < 80 * 25; ++i)
        ASSERT_EQ(after[i], saved[i]) << "cell " << i;
    int x, y;
    con->GetCursorPos(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 23);
}

TEST_F(TerminalTest, EndingThePtyLeavesTheAlternateScreen) {
    con->PutStringAt(0, 0, L"panels", 0x1B);
    Attach();
    // Mode 47 is entered and never left, so ending the pty by itself must bring the panels back.
    Feed("\x1b[?47hfull-screen program");
    EXPECT_EQ(Line(0), L"full-screen program");
    con->EndPty();
    EXPECT_EQ(Line(0), L"panels");
    EXPECT_EQ(con->Terminal(), nullptr);
}

TEST_F(TerminalTest, RepeatWithHugeCountFillsTheScreenOnce) {
    Attach();
    // Unbounded, 65536 x's would push hundreds of lines into the scrollback; the checks expect the
    // count cut to one screenful, so 1 + 2000 = 2001 characters wrap past row 24 once, leaving one
    // x there and one line in the scrollback.
    Feed("x\x1b[65535b");
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(Line(y), std::wstring(80, L'x')) << "row " << y;
    EXPECT_EQ(Line(24), L"x");
    EXPECT_EQ(ScrollBack.Count(), 1u);
}

// A string that never ends stops being one after a few KiB: the output
// after it shows again.
TEST_F(TerminalTest, OverlongStringIsDropped) {
    Attach();
    Feed("\x1b]0;" + Repeat('t', 3000));
    // The t's that arrive after the limit print as text, so CR and EL 2 clear them before the
    // checked word.
    Feed(Repeat('t', 3000) + "\r\x1b[2Kvisible");
    EXPECT_EQ(Line(Terminal().CursorY()), L"visible");
}

TEST_F(TerminalTest, CursorVisibilityFollowsMode25) {
    con->SetCursorType(15);
    Attach();
    Feed("\x1b[?25");
    EXPECT_EQ(con->GetCursorType(), 15);  // not complete yet
    Feed("l");
    // l hides the cursor as type 0, and h gives back the 15 set before attaching.
    EXPECT_EQ(con->GetCursorType(), 0);
    Feed("\x1b[?25h");
    EXPECT_EQ(con->GetCursorType(), 15);
}

TEST_F(TerminalTest, BellRingsOncePerChunk) {
    Attach();
    Feed("\a\a\a");
    EXPECT_EQ(display.Beeps(), 1);
    Feed("\a");
    EXPECT_EQ(display.Beeps(), 2);
}

// A chunk of many lines is painted in one batch, not once per line.
TEST_F(TerminalTest, OneChunkIsOnePaint) {
    Attach();
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    // Reset after Attach so that only the Feed's batches are counted.
    display.ResetCounters();
    Feed(lines);
    EXPECT_LE(display.BatchesPainted(), 2);  // the cells, then the cursor
    EXPECT_EQ(Line(23), L"line 999");
    EXPECT_EQ(Line(0), L"line 976");
}

}  // namespace
