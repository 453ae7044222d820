// Screen tests of panel painting on an 80 x 25 headless screen: the
// column layout of every style, the size, date and time columns, markers,
// the status line, the cursor bar and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/oserror.h"
#include "panel_test_support.h"
#include "panels/paint.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"

using qv::ColourClass;
using qv::DirectoryHighColour;
using qv::HighlightColour;
using qv::HighlightTaggedColour;
using qv::PanelColour;
using qv::SortName;
using qv::StyleBrief;
using qv::StyleBriefWide;
using qv::StyleFull;
using qv::StyleUnix;
using qv::StyleWide;
using qv::TaggedColour;

namespace {

// U+25BA, a right-pointing triangle; it marks where a long name was cut and opens the markers
// around words in the size column.
constexpr wchar_t Up = 0x25BA;                         // the triangle the character 16 shows as
constexpr wchar_t Down = 0x25C4;                       // ... and 17
constexpr std::time_t OnePm = 1709769600 + 13 * 3600;  // 2024-03-07 13:00 UTC
constexpr int Rows = 19;                               // entry rows on 25 rows
// With 19 entry rows, the rows are the title at 0, the entries at 1 to 19, the separator at 20,
// the status at 21 and the bottom frame at 22.
constexpr int SeparatorRow = Rows + 1;
constexpr int StatusRow = Rows + 2;
constexpr int BottomRow = Rows + 3;

// Each test builds files in a scratch tree, paints the left panel into a headless screen and reads
// back the characters and attributes in its 40 columns.
class PanelPaint : public ::testing::Test {
protected:
    void SetUp() override {
        standard_screen_config();
        qv::reset_panels();
    }

    // The listing is read before make_panel so the painting has entries to draw. The default sort
    // by name keeps the row of each entry predictable.
    PANEL& show(int style, int sort = SortName) {
        PANEL& p = panel_base[0];
        p.path = dir.wpath();
        p.style = style;
        p.sort_order = sort;
        read_panel(&p);
        p.shown_directory = p.path;
        make_panel(&p, 0);
        return p;
    }
    // Only the left 40 columns are returned, so index 0 is the left frame and 39 the right frame.
    std::wstring row(int y) { return screen.row(y).substr(0, 40); }
    // Window columns of the light verticals on an entry row.
    std::vector<int> verticals(int y) {
        std::vector<int> at;
        const std::wstring r = row(y);
        // Columns 0 and 39 are the frame, so only the inner columns are searched for U+2502.
        for (int x = 1; x < 39; ++x)
            if (r[x] == 0x2502)
                at.push_back(x);
        return at;
    }
    std::vector<int> positions_of(int y, wchar_t c) {
        std::vector<int> at;
        const std::wstring r = row(y);
        for (int x = 0; x < 40; ++x)
            if (r[x] == c)
                at.push_back(x);
        return at;
    }
    // Screen row 0 is the title, so entry index i shows on row 1 + i - top. This holds only for
    // the first column, so Brief tests use it for short listings.
    int row_of(const PANEL& p, const wchar_t* name) { return 1 + index_of(p, name) - p.top; }

    ScratchTree dir;
    HeadlessScreen screen;
};

struct StyleLayout {
    int style;
    // These columns follow from the widths in the comments below. For Full, 13/8/8/6 with the
    // frame at 0 puts the name in 1..13, a bar at 14, the size in 15..22, a bar at 23, the date in
    // 24..31, a bar at 32 and the time in 33..38.
    std::vector<int> boundaries;  // screen columns of the column separators
};

class StyleColumns : public PanelPaint, public ::testing::WithParamInterface<StyleLayout> {};

TEST_P(StyleColumns, SeparatorsStandWhereTheWidthsPutThem) {
    // Three files plus ".." fill rows 1 to 4. Row 2 is therefore an entry row, and row 19 is an
    // empty row that must still carry the verticals.
    for (int i = 0; i < 3; ++i)
        dir.file("file" + std::to_string(i), 10, OnePm);
    show(GetParam().style);
    const std::vector<int>& expected = GetParam().boundaries;
    EXPECT_EQ(verticals(2), expected) << "an entry row";
    EXPECT_EQ(verticals(Rows), expected) << "a row below the entries";
    EXPECT_EQ(positions_of(SeparatorRow, 0x2534), expected) << "the separator line's joins";
    EXPECT_EQ(row(SeparatorRow)[0], 0x255F);
    EXPECT_EQ(row(SeparatorRow)[39], 0x2562);
    EXPECT_EQ(row(BottomRow)[0], 0x255A);
    EXPECT_EQ(row(BottomRow)[39], 0x255D);
    // The status line below shows the Full layout, so the other styles
    // join its columns on the separator line and the bottom frame.
    const std::vector<int> full = {14, 23, 32};
    // Only Full matches the status layout, so only Full draws no downward joins on the bottom
    // frame.
    if (GetParam().style != StyleFull) {
        EXPECT_EQ(positions_of(SeparatorRow, 0x252C), full);
        EXPECT_EQ(positions_of(BottomRow, 0x2567), full);
    } else {
        EXPECT_TRUE(positions_of(BottomRow, 0x2567).empty());
    }
    EXPECT_EQ(screen.display().CheckImage(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, StyleColumns,
                         ::testing::Values(StyleLayout{StyleFull, {14, 23, 32}},     // 13/8/8/6
                                           StyleLayout{StyleBrief, {13, 26}},        // 12/12/12
                                           StyleLayout{StyleWide, {9}},              // 8/29
                                           StyleLayout{StyleBriefWide, {20}},        // 19/18
                                           StyleLayout{StyleUnix, {13, 21, 31, 35}}  // 12/7/9/3/3
                                           ));

TEST_F(PanelPaint, FullRowsShowSizeDateAndTime) {
    dir.file("small.txt", 99999999, OnePm);
    dir.file("medium.bin", 100000000, OnePm);
    dir.file("huge.iso", 20000000000LL, OnePm);
    PANEL& p = show(StyleFull);
    EXPECT_EQ(row(row_of(p, L"small.txt")),
              L"\x2551small.txt    \x2502"
              L"99999999\x2502"
              L"03/07/24\x2502 1:00p\x2551");
    // 100000000 bytes no longer fits 8 digits, so the size shows in kilobytes: 100000000 / 1024 =
    // 97656.25, shown as 97656K.
    EXPECT_EQ(row(row_of(p, L"medium.bin")).substr(14, 9), L"\x2502  97656K");
    // Even in kilobytes, 20000000000 bytes needs too many digits, so it shows in megabytes:
    // 20000000000 / 1048576 = 19073.49, shown as 19073M.
    EXPECT_EQ(row(row_of(p, L"huge.iso")).substr(14, 9), L"\x2502  19073M");
    config.TimeMode = 24;
    // Setting the 24-hour mode only changes how entries are drawn, so a repaint is enough and no
    // re-read is needed.
    paint_panel(&p);
    EXPECT_EQ(row(row_of(p, L"small.txt")).substr(32, 8), L"\x2502 13:00\x2551");
}

TEST_F(PanelPaint, TwelveHourTimesAroundMidnightAndNoon) {
    dir.file("midnight", 1, 1709769600 + 5 * 60);  // 00:05
    dir.file("noon", 1, 1709769600 + 12 * 3600);   // 12:00
    PANEL& p = show(StyleFull);
    // In the 12-hour mode hour 0 shows as 12 with "a", and hour 12 shows as 12 with "p".
    EXPECT_EQ(row(row_of(p, L"midnight")).substr(33, 6), L"12:05a");
    EXPECT_EQ(row(row_of(p, L"noon")).substr(33, 6), L"12:00p");
}

TEST_F(PanelPaint, DirectoriesAndLinksHaveMarkers) {
    dir.dir("sub", OnePm);
    dir.link("lnk", "sub");
    dir.file("target.txt", 5, OnePm);
    dir.link("flink", "target.txt");
    dir.link("broken", "nowhere");
    dir.file(".hid", 3, OnePm);
    config.Hidden = true;
    PANEL& p = show(StyleFull);
    const std::wstring up = std::wstring(1, Up) + L"UP-DIR" + Down;
    const std::wstring subdir = std::wstring(1, Up) + L"SUBDIR" + Down;
    const std::wstring link = std::wstring(L"  ") + Up + L"LINK" + Down;
    EXPECT_EQ(row(1).substr(15, 8), up);
    EXPECT_EQ(row(row_of(p, L"sub")).substr(15, 8), subdir);
    // A link shows its target after U+00BB in the name column, and its size column holds LINK
    // between the triangles.
    EXPECT_EQ(row(row_of(p, L"lnk")).substr(1, 22), L"lnk \x00BB sub    \x2502" + link);
    // A link to a file ends its name with "@", a hidden name with a shade.
    EXPECT_EQ(row(row_of(p, L"flink")).substr(1, 13),
              L"flink \x00BB"
              L"\x25BA.txt@");
    EXPECT_EQ(row(row_of(p, L".hid")).substr(1, 13), L".hid        \x2591");
    // The arrow of a link to nothing is bright red on the entry's background.
    const int y = row_of(p, L"broken");
    EXPECT_EQ(row(y)[8], 0x00BB);
    // The expected attribute keeps the high four bits of the panel colour, which are the
    // background, and sets the foreground to 12.
    EXPECT_EQ(screen.attr(8, y), (config.Colours[PanelColour] & 0xF0) | 12);
}

TEST_F(PanelPaint, LongNamesAreCutKeepingTheExtension) {
    dir.file("a_very_long_file_name_for_cutting.text", 1, OnePm);
    dir.file("another_long_name_without_extension", 1, OnePm);
    PANEL& p = show(StyleBrief);
    // The brief name column is 12 wide. The first name becomes "a_very" + triangle + ".text", 6 +
    // 1 + 5 = 12. A name without an extension keeps 11 characters and then the triangle.
    EXPECT_EQ(row(row_of(p, L"a_very_long_file_name_for_cutting.text")).substr(1, 12), L"a_very\x25BA.text");
    EXPECT_EQ(row(row_of(p, L"another_long_name_without_extension")).substr(1, 12), L"another_lon\x25BA");
    config.KeepExtVisible = false;
    paint_panel(&p);
    // With KeepExtVisible off, the extension gets no room and the cut falls at 11 characters, like
    // a name without an extension.
    EXPECT_EQ(row(row_of(p, L"a_very_long_file_name_for_cutting.text")).substr(1, 12), L"a_very_long\x25BA");
}

TEST_F(PanelPaint, FewEntriesInBriefFillOnlyTheFirstColumn) {
    for (int i = 0; i < 7; ++i)
        dir.file("f" + std::to_string(i), 1, OnePm);
    show(StyleBrief);  // 8 entries with ".."
    // The 8 entries fill rows 1 to 8 of the first column. Rows 9 onward and the other two columns
    // stay blank, while the verticals are still drawn down every row.
    for (int y = 1; y <= 8; ++y)
        EXPECT_NE(row(y).substr(1, 12), std::wstring(12, L' ')) << y;
    EXPECT_EQ(row(9).substr(1, 12), std::wstring(12, L' '));
    for (int y = 1; y <= Rows; ++y) {
        EXPECT_EQ(row(y).substr(14, 12), std::wstring(12, L' ')) << y;
        EXPECT_EQ(row(y).substr(27, 12), std::wstring(12, L' ')) << y;
        EXPECT_EQ(verticals(y), (std::vector<int>{13, 26})) << y;
    }
}

TEST_F(PanelPaint, StatusLineTexts) {
    dir.file("one", 1234567, OnePm);
    dir.file("two", 1, OnePm);
    PANEL& p = show(StyleBrief);
    auto status = [&] { return row(StatusRow).substr(1, 38); };

    // Nothing tagged: the current entry in the Full layout.
    p.cursor = index_of(p, L"one");
    print_status(&p);
    // Even in Brief style, the status line with nothing tagged uses the Full layout, so the size
    // starts after the bar at offset 13.
    EXPECT_EQ(status().substr(0, 22), L"one          \x2502 1234567");

    p.entries[index_of(p, L"one")]->tagged = true;
    p.tagged_count = 1;
    p.tagged_bytes = 1234567;
    print_status(&p);
    // With one file tagged, the status reads the tagged count and bytes from the panel fields, not
    // from the entries, and uses the singular "file".
    EXPECT_EQ(status(), L"  1,234,567 bytes in 1 selected file  ");
    EXPECT_EQ(screen.attr(2, StatusRow), config.Colours[TaggedColour]);
    p.tagged_count = 2;
    p.tagged_bytes = 1234568;
    print_status(&p);
    EXPECT_EQ(status(), L" 1,234,568 bytes in 2 selected files  ");
    // 1 GB in 10 files: shortened to fit, never cut at the frame.
    p.tagged_count = 10;
    p.tagged_bytes = 1073741824;
    print_status(&p);
    // "1,073,741,824 bytes in 10 selected files" takes 40 characters, which is more than the 38
    // inside the frame. The bytes are therefore shown in kilobytes: 1073741824 / 1024 =
    // 1,048,576K.
    EXPECT_EQ(status(), L"1,048,576K bytes in 10 selected files ");

    p.quick_search = L"tw";
    print_status(&p);
    EXPECT_EQ(status(), L"Search: tw" + std::wstring(28, L' '));
    p.quick_search = Westring();

    // Each read error value picks its own status message. ErrorNotReady gives the disk message,
    // and EIO gives the general read error.
    p.read_error = EIO;
    print_status(&p);
    EXPECT_EQ(status(), L" Error reading drive" + std::wstring(18, L' '));
    p.read_error = ErrorNotReady;
    print_status(&p);
    EXPECT_EQ(status(), L" No disk in drive" + std::wstring(21, L' '));
    p.read_error = 0;

    // A listing with no entries at all: nothing is current, nothing breaks.
    p.tagged_count = 0;
    p.count = 0;
    p.top = 0;
    // The cursor is left out of range on purpose. With count 0, painting, showing the cursor and
    // moving it must all cope, and current() must give null.
    p.cursor = 3;
    paint_panel(&p);
    EXPECT_EQ(status(), L"Directory is empty" + std::wstring(20, L' '));
    show_cursor(panel_base, 0, true);
    move_cursor(&p, 1);
    EXPECT_EQ(p.current(), nullptr);
    EXPECT_EQ(screen.display().CheckImage(), "");
}

TEST_F(PanelPaint, FullStatusShowsTheNameAndLinkTarget) {
    dir.file("target", 1, OnePm);
    dir.link("pointer", "target");
    PANEL& p = show(StyleFull);
    p.cursor = index_of(p, L"pointer");
    print_status(&p);
    EXPECT_EQ(row(StatusRow).substr(1, 16), L"pointer \x00BB target");
    EXPECT_EQ(screen.attr(9, StatusRow), config.Colours[TaggedColour]);
}

TEST_F(PanelPaint, CursorBarColours) {
    dir.dir("sub", OnePm);
    dir.file("file", 1, OnePm);
    dir.file("tagged", 1, OnePm);
    PANEL& p = show(StyleFull);
    struct Case {
        const wchar_t* name;
        ColourClass bar;
    };
    p.entries[index_of(p, L"tagged")]->tagged = true;
    for (const Case& c : {Case{L"sub", DirectoryHighColour}, Case{L"file", HighlightColour},
                          Case{L"tagged", HighlightTaggedColour}}) {
        p.cursor = index_of(p, c.name);
        show_cursor(panel_base, 0, true);
        EXPECT_EQ(screen.attr(1, row_of(p, c.name)), config.Colours[c.bar]) << c.name;
        show_cursor(panel_base, 0, false);
        EXPECT_NE(screen.attr(1, row_of(p, c.name)), config.Colours[c.bar]) << c.name;
    }
}

TEST_F(PanelPaint, TitleLineShowsThePathHighlightedWhenCurrent) {
    dir.file("x", 1, OnePm);
    PANEL& p = show(StyleFull);
    const std::wstring title = L" " + std::wstring(dir.wpath().c_str()) + L" ";
    const std::wstring top = row(0);
    const size_t at = top.find(title);
    ASSERT_NE(at, std::wstring::npos) << "top line: " << Westring(top.c_str());
    // The title is centred in the 40 columns. The offset is (40 - length) / 2, with integer
    // division dropping any half column.
    EXPECT_EQ(at, (40 - title.size()) / 2);
    EXPECT_EQ(top[0], 0x2554);
    EXPECT_EQ(top[39], 0x2557);
    EXPECT_EQ(screen.attr(at, 0), config.Colours[HighlightColour]);
    EXPECT_EQ(screen.display().Title(), std::string("QV/L: ") + dir.path());
    // A filter shows as "/?" after the path.
    p.filter = L"*.c";
    // Calling topline with false redraws the title without the highlight, which the check on its
    // first column confirms.
    topline(&p, false);
    EXPECT_NE(row(0).find(std::wstring(dir.wpath().c_str()) + L"/? "), std::wstring::npos);
    EXPECT_EQ(screen.attr((40 - title.size()) / 2, 0), config.Colours[PanelColour]);
}

TEST_F(PanelPaint, OneRowPastThePageScrollsOneRow) {
    for (int i = 0; i < 40; ++i)
        dir.file("f" + std::to_string(100 + i), 1, OnePm);
    PANEL& p = show(StyleFull);
    // This puts the cursor on the last row of the first page. There are 41 entries with "..", and
    // f100 is entry 1.
    p.cursor = Rows - 1;
    screen.display().ResetCounters();
    move_cursor(&p, 1);
    EXPECT_EQ(p.top, 1);
    EXPECT_EQ(p.cursor, Rows - 1);
    // A one-row step scrolls the screen and redraws at most 3 rows. The jump below redraws the
    // whole page instead.
    EXPECT_LE(screen.display().RowsDrawn(), 3);
    EXPECT_EQ(row(1).substr(1, 4), L"f100");
    EXPECT_EQ(row(Rows).substr(1, 4), L"f118");

    screen.display().ResetCounters();
    move_cursor(&p, 5);  // a jump repaints the page
    // The cursor moves from index 19 to index 24 while staying on the last row, so top = 24 - 18 =
    // 6, and row 19 shows f123.
    EXPECT_EQ(p.top, 6);
    EXPECT_GE(screen.display().RowsDrawn(), Rows);
    EXPECT_EQ(row(Rows).substr(1, 4), L"f123");

    move_cursor(&p, -Rows + 1);  // to the top of the page: no scrolling
    EXPECT_EQ(p.top, 6);
    EXPECT_EQ(p.cursor, 0);
    // Moving from index 6 to index 5 is one above the page, so top drops to 5 and row 1 shows
    // entry 5, f104.
    move_cursor(&p, -1);  // one above: scrolls down one row
    EXPECT_EQ(p.top, 5);
    EXPECT_EQ(row(1).substr(1, 4), L"f104");
    move_cursor(&p, 1000);  // clamped to the last entry
    EXPECT_EQ(p.current_index(), p.count - 1);
    EXPECT_EQ(screen.display().CheckImage(), "");
}

TEST_F(PanelPaint, BriefScrollsEveryColumnByOneRow) {
    for (int i = 0; i < 80; ++i)
        dir.file("f" + std::to_string(100 + i), 1, OnePm);
    PANEL& p = show(StyleBrief);
    // This slot is the last row of the third column, index 56. The next entry is off the page, so
    // top becomes 1 and every column shifts by one entry.
    p.cursor = 3 * Rows - 1;
    move_cursor(&p, 1);
    EXPECT_EQ(p.top, 1);
    // Column by column, every slot shows the entry after the one it showed.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < Rows; ++r) {
            // Columns are 13 screen columns apart: 12 for the name and one for the bar. The slot
            // at column c and row r shows entry top + c * 19 + r.
            const int index = 1 + c * Rows + r;
            EXPECT_EQ(screen.row(1 + r).substr(1 + c * 13, 12),
                      std::wstring(p.entries[index]->name())
                          .append(12 - std::wcslen(p.entries[index]->name()), L' '))
                << c << "," << r;
        }
}

TEST_F(PanelPaint, CaseFilterChangesOnlyTheShownName) {
    dir.file("MixedCase.TXT", 1, OnePm);
    dir.dir("SubDir", OnePm);
    PANEL& p = show(StyleFull);
    ASSERT_FALSE(p.fs_type.empty());
    // The case filter turns on only when the list names the panel's own file system type, which
    // requires the listing to be read again.
    config.CaseFilter = L"nfs," + p.fs_type;
    read_panel(&p);
    paint_panel(&p);
    EXPECT_TRUE(p.case_filter);
    // With the filter on, file names are shown in lower case and directory names in upper case,
    // while the entries keep their real names.
    EXPECT_EQ(row(row_of(p, L"MixedCase.TXT")).substr(1, 13), L"mixedcase.txt");
    EXPECT_EQ(row(row_of(p, L"SubDir")).substr(1, 6), L"SUBDIR");
    EXPECT_GE(index_of(p, L"MixedCase.TXT"), 0);  // the real name is kept
}

TEST_F(PanelPaint, UnixDetailShowsPermissionsAndOwner) {
    dir.file("script", 10, OnePm);
    chmod((dir / "script").c_str(), 0754);
    PANEL& p = show(StyleUnix);
    const std::wstring r = row(row_of(p, L"script"));
    EXPECT_EQ(r.substr(22, 9), L"rwxr-xr--");
    EXPECT_EQ(r.substr(14, 7), L"     10");
    // The size column is too narrow for the triangles around a word.
    EXPECT_EQ(row(1).substr(13, 9), L"\x2502 UP-DIR\x2502");
}

TEST_F(PanelPaint, WideShowsTheSizeFirst) {
    dir.file("x.dat", 4096, OnePm);
    PANEL& p = show(StyleWide);
    // In Wide style the 8-column size comes before the name and is right-aligned, so 4096 starts
    // at offset 5.
    EXPECT_EQ(row(row_of(p, L"x.dat")).substr(1, 15), L"    4096\x2502x.dat ");
}

}  // namespace
