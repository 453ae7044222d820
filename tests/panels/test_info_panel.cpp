// Screen tests of the information panel on an 80 x 25 headless screen:
// the figures and lines it shows of the other panel's directory or
// archive, the note file, and switching it on and off.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <string>

#include "console/events.h"
#include "core/diskspace.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "core/read_whole_file.h"
#include "panel_test_support.h"
#include "panels/info_panel.h"
#include "panels/paint.h"
#include "panels/panel_keys.h"
#include "panels/panel_mouse.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"

using qv::FilesPanel;
using qv::InfoPanel;
using qv::PanelMouse;
using qv::reset_panels;

namespace {

constexpr int InnerRows = 21;  // 19 entry rows, the separator and the status line
constexpr wchar_t Rule = 0x2500;

// Layers whose information panel is the real one, describing an archive
// when the test gives one.
class InfoLayers : public TestLayers {
public:
    void paint_info(PANEL& p) override { info_panel_update(p.side(), archive); }
    void update_info(PANEL& p) override { paint_info(p); }
    const InfoArchive* archive = nullptr;
};

class InfoView : public ::testing::Test {
protected:
    void SetUp() override {
        standard_screen_config();
        reset_panels();
    }

    // The left panel lists dir, the right one shows its information.
    void show_info() {
        PANEL& files = panel_base[0];
        files.path = dir.wpath();
        read_panel(&files);
        files.shown_directory = files.path;
        make_panel(&files, 0);
        PANEL& info = panel_base[1];
        info.path = dir.wpath();
        make_panel(&info, 1);
        info_panel(panel_base, 0);
    }
    // Line y of the right panel's inside.
    std::wstring line(int y) { return screen.row(1 + y).substr(41, 38); }
    static std::wstring trimmed(const std::wstring& s) {
        const auto first = s.find_first_not_of(L' ');
        if (first == std::wstring::npos)
            return L"";
        return s.substr(first, s.find_last_not_of(L' ') - first + 1);
    }
    int find_line(const std::wstring& text) {
        for (int y = 0; y < InnerRows; ++y)
            if (line(y).find(text) != std::wstring::npos)
                return y;
        return -1;
    }

    ScratchTree dir;
    HeadlessScreen screen;
    InfoLayers layers;
};

std::uint64_t block_size_of(const std::string& path) {
    std::uint64_t total = 0, free = 0, block = 0;
    qvGetDiskSpace(Westring(path.c_str()), total, free, block);
    return block;
}

TEST_F(InfoView, FiguresPathAndDetailsOfTheOtherPanelsDirectory) {
    dir.file("empty1");
    dir.file("empty2");
    dir.file("one", 1);
    dir.dir("sub");
    show_info();
    const PANEL& info = panel_base[1];
    ASSERT_EQ(info.panel_type, InfoPanel);
    EXPECT_EQ(trimmed(line(0)), L"QV/L, 2.40-dev built Jul 24 2010");
    EXPECT_EQ(line(4), std::wstring(38, Rule));
    // Numbers end at column 12 of the inside, labels start there.
    EXPECT_EQ(line(5).substr(12), std::wstring(L" total physical memory").append(38 - 12 - 22, L' '));
    EXPECT_NE(line(5)[11], L' ');
    EXPECT_EQ(line(6).substr(12, 21), L" free physical memory");
    EXPECT_EQ(line(8).substr(12, 12), L" total bytes");
    EXPECT_EQ(line(9).substr(12, 11), L" bytes free");
    // Three files of one block each (an empty file counts one block too);
    // the directory does not count.
    const std::uint64_t block = block_size_of(dir.path());
    const std::wstring used = addCommas(std::to_string(3 * block).c_str()).c_str();
    EXPECT_EQ(trimmed(line(10)), L"3 files use " + used + L" bytes in");
    EXPECT_EQ(trimmed(line(11)), std::wstring(collapse_path(dir.wpath(), 36).c_str()));
    EXPECT_EQ(trimmed(line(13)).rfind(L"Mount Point : ", 0), 0u);
    EXPECT_EQ(trimmed(line(14)).rfind(L"File System : ", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(dir.path().c_str(), &st), 0);
    wchar_t serial[40];
    std::swprintf(serial, 40, L"Serial No   : %llX", static_cast<unsigned long long>(st.st_dev));
    EXPECT_EQ(trimmed(line(15)), serial);
    // The details share the left edge of the longest of them.
    EXPECT_EQ(line(13).find(L'M'), line(14).find(L'F'));
    EXPECT_EQ(line(16), std::wstring(38, Rule));
    // Without a note file nothing follows.
    EXPECT_EQ(trimmed(line(17)), L"");
    EXPECT_EQ(info.dir_info_line, -1);
}

TEST_F(InfoView, TheNoteFileFillsThePanelToItsLastLine) {
    std::string note = "first\tafter a tab\n";
    note += std::string(600, 'x') + "\r\n";  // cut, its rest is no line of its own
    note += "bad \xff byte\r\n";             // kept as its byte (the screen shows U+FFFD)
    for (int i = 0; i < 40; ++i)             // more lines than fit
        note += "line " + std::to_string(i) + "\n";
    dir.Write("dirinfo", note);
    show_info();
    const int heading = find_line(L" Dir Info ");
    ASSERT_EQ(heading, 17);
    EXPECT_EQ(panel_base[1].dir_info_line, 18);
    EXPECT_EQ(line(18), std::wstring(L"first   after a tab").append(19, L' '));
    EXPECT_EQ(line(19), std::wstring(38, L'x'));
    EXPECT_EQ(line(20).substr(0, 10), std::wstring(L"bad ") + L'\xDCFF' + L" byte");
    EXPECT_EQ(find_line(L"line 0"), -1);  // no room left for it
}

TEST_F(InfoView, ADoubleClickOnTheNoteOpensItInTheEditor) {
    dir.Write("dirinfo", "notes\n");
    show_info();
    const int text_row = 1 + panel_base[1].dir_info_line;
    PanelMouse mouse;
    _MEVENT click;
    click.type = _MEVENT::LeftDoubleClick;
    click.x = 50;
    click.y = text_row - 1;  // the heading: not yet the note
    EXPECT_FALSE(mouse.handle(click).consumed);
    EXPECT_TRUE(layers.edits.empty());
    click.y = text_row + 2;  // below its first line
    EXPECT_TRUE(mouse.handle(click).consumed);
    ASSERT_EQ(layers.edits.size(), 1u);
    EXPECT_EQ(layers.edits[0].path, Westring((dir / "dirinfo").c_str()));
    click.type = _MEVENT::LeftPress;  // a single click does nothing
    EXPECT_FALSE(mouse.handle(click).consumed);
    EXPECT_EQ(layers.edits.size(), 1u);
}

TEST_F(InfoView, ANoteFileNameThatIsNoRegularFileIsNeverOpened) {
    // Opening a FIFO for reading would wait for a writer for ever.
    ASSERT_EQ(mkfifo((dir / "dirinfo").c_str(), 0600), 0);
    show_info();
    EXPECT_EQ(find_line(L" Dir Info "), -1);
    EXPECT_EQ(panel_base[1].dir_info_line, -1);
}

TEST_F(InfoView, ReadLinesStopsAtTheLinesAsked) {
    std::vector<std::string> lines;
    dir.Write("many", "a\nbb\r\n" + std::string(20, 'c') + "\nd");
    ASSERT_EQ(ReadFileLines(Westring((dir / "many").c_str()), lines, 3, 5), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "bb", "ccccc"}));
    ASSERT_EQ(ReadFileLines(Westring((dir / "many").c_str()), lines, 10, 5), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "bb", "ccccc", "d"}));
    EXPECT_EQ(ReadFileLines(Westring((dir / "missing").c_str()), lines, 3, 5), ENOENT);
}

TEST_F(InfoView, AnArchiveShowsItsTotalsAndType) {
    InfoArchive archive;
    archive.unpacked = 4000;
    archive.packed = 1000;
    archive.file_name = L"backup.zip";
    archive.type_name = L"ZIP";
    layers.archive = &archive;
    show_info();
    EXPECT_EQ(line(8).substr(0, 31), L"        4000 total uncompressed");
    EXPECT_EQ(line(9).substr(0, 29), L"        1000 total compressed");
    EXPECT_EQ(line(10).substr(0, 30), L"       75.0% total compression");
    EXPECT_EQ(trimmed(line(13)), L"Archive : backup.zip");
    EXPECT_EQ(trimmed(line(14)), L"Type    : ZIP");
    EXPECT_EQ(find_line(L"bytes free"), -1);

    // Unknown totals leave their lines out, and the saving with them.
    archive.unpacked = -1;
    paint_panel(&panel_base[1]);
    EXPECT_EQ(line(8).substr(0, 29), L"        1000 total compressed");
    EXPECT_EQ(find_line(L"compression"), -1);
}

TEST(InfoFigures, CompressionOnlyWhenBothTotalsAreKnown) {
    struct Case {
        std::int64_t unpacked, packed;
        const wchar_t* text;
    };
    const Case cases[] = {
        {4000, 1000, L"75.0%"}, {3, 2, L"33.3%"}, {1000, 1000, L"0.0%"}, {1000, 1500, L"-50.0%"}, {0, 0, L""},
        {-1, 100, L""},         {100, -1, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(compression_text(c.unpacked, c.packed).c_str()), c.text)
            << c.unpacked << " " << c.packed;
}

TEST_F(InfoView, AReadErrorIsAllItShows) {
    show_info();
    panel_base[0].read_error = EACCES;
    paint_panel(&panel_base[1]);
    EXPECT_NE(find_line(std::wstring(GetOSErrorMessage(EACCES).left(20).c_str())), -1);
    EXPECT_EQ(find_line(L"physical memory"), -1);
    EXPECT_EQ(find_line(L"bytes free"), -1);
}

TEST_F(InfoView, CtrlLTwiceOnAHiddenPanelShowsAndHidesIt) {
    show_info();
    info_panel(panel_base, 0);  // off again: back to a listing
    EXPECT_EQ(panel_base[1].panel_type, FilesPanel);
    EXPECT_TRUE(panel_base[1].visible);
    EXPECT_EQ(find_line(L"physical memory"), -1);

    panel_base[1].visible = false;
    remove_panel(&panel_base[1]);
    info_panel(panel_base, 0);
    EXPECT_TRUE(panel_base[1].visible);
    EXPECT_EQ(panel_base[1].panel_type, InfoPanel);
    EXPECT_NE(find_line(L"physical memory"), -1);
    info_panel(panel_base, 0);
    EXPECT_FALSE(panel_base[1].visible);
    EXPECT_EQ(panel_base[1].panel_type, FilesPanel);
    EXPECT_EQ(panel_base[1].window, nullptr);
}

}  // namespace
