// The help file: compiling sources, reading records back with their
// lengths checked, and the help window's keys and mouse.
#include "tui/help.h"

#include <fstream>
#include <string>

#include "console/keys.h"
#include "support/scratch_dir.h"
#include "tui/tui_fixture.h"
#include "tui/win.h"

using qv::FrameVertical;
using qv::MessagesColour;
using qv::PlaceWindow;
using qv::WinPlacement;

namespace {

// Builds one raw record: a two-byte page number, low byte first, then a two-byte length that
// counts the text plus these four header bytes. Example: record(5, "kept\0") gives 05 00 09 00
// followed by the five text bytes.
std::string record(int page, const std::string& text) {
    const int length = static_cast<int>(text.size()) + 4;
    std::string r;
    r += static_cast<char>(page & 0xFF);
    r += static_cast<char>((page >> 8) & 0xFF);
    r += static_cast<char>(length & 0xFF);
    r += static_cast<char>((length >> 8) & 0xFF);
    return r + text;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return void and cannot be used in a
// function that returns a value.
std::string compiled(const std::vector<HelpSource>& sources) {
    std::string bytes, message;
    EXPECT_TRUE(compile_help(sources, bytes, message)) << message;
    return bytes;
}

// A page of n numbered lines.
HelpSource numbered_page(int page, int n) {
    // Example: numbered_page(5, 2) yields source "p5" with text "@page 5\nline 1\nline 2\n".
    std::string text = "@page " + std::to_string(page) + "\n";
    for (int i = 1; i <= n; ++i)
        text += "line " + std::to_string(i) + "\n";
    return {"p" + std::to_string(page), text};
}

// Pages keep the order of their sources, except that the end page, given first here by "a", goes
// last. A CRLF header, a page with no lines and a last line without a newline are all accepted.
TEST(HelpFileTest, CompiledSourcesReadBackPageByPage) {
    const std::string bytes = compiled({{"a", "@page 30000\r\nnothing here\n"},
                                        {"b", "@page 4\nSettings \u00e9t\u00e9\n\nend"},
                                        {"c", "@page -2\n"}});
    const HelpParse parse = parse_help(bytes);
    ASSERT_TRUE(parse.ok);
    ASSERT_EQ(parse.pages.size(), 3u);
    EXPECT_EQ(parse.pages[0].number, 4);
    EXPECT_EQ(parse.pages[0].lines, (std::vector<Westring>{L"Settings \u00e9t\u00e9", L"", L"end"}));
    EXPECT_EQ(parse.pages[1].number, -2);
    EXPECT_TRUE(parse.pages[1].lines.empty());
    EXPECT_EQ(parse.pages[2].number, HelpEndPage) << "the end page goes last";
    EXPECT_EQ(parse.pages[2].lines, (std::vector<Westring>{L"nothing here"}));
    // Code page 850 in the file.
    EXPECT_NE(bytes.find("Settings \x82t\x82"), std::string::npos);
}

// Each set fails to compile, and its message starts with the given prefix. rfind(prefix, 0) == 0
// is the starts-with test. Most sets include the valid end page source "e", so the failure comes
// from the named source.
TEST(HelpFileTest, BadSourcesAreRefusedWithTheirName) {
    const std::string end = "@page 30000\nx\n";
    const struct {
        std::vector<HelpSource> sources;
        const char* message_start;
    } cases[] = {
        {{{"no-header", "hello\n"}, {"e", end}}, "no-header: the first line"},
        {{{"big", "@page 40000\n"}, {"e", end}}, "big: the first line"},
        {{{"twice", "@page 1\n"}, {"again", "@page 1\n"}, {"e", end}}, "again: page 1 is given twice"},
        {{{"euro", "@page 1\n\u20ac\n"}, {"e", end}}, "euro: line 2 has a character"},
        {{{"long", "@page 1\n" + std::string(40000, 'x') + "\n"}, {"e", end}}, "long: the page is too long"},
        {{{"only", "@page 1\n"}}, "no source gives the end page"},
    };
    for (const auto& c : cases) {
        std::string bytes, message;
        EXPECT_FALSE(compile_help(c.sources, bytes, message)) << c.message_start;
        EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;
    }
}

// Parsing stops at the first bad record and reports ok as false, but keeps the pages read before
// it. Bytes after the end page are ignored. Zero bytes split lines, and a missing final zero still
// yields the last line.
TEST(HelpFileTest, RecordLengthsAreCheckedAgainstTheBytesLeft) {
    const std::string good = record(1, std::string("one\0", 4));
    const struct {
        std::string bytes;
        bool ok;
        std::size_t pages;
        std::vector<Westring> last_lines;
    } cases[] = {
        {good + record(HelpEndPage, std::string("end\0", 4)) + "junk after the end", true, 2, {L"end"}},
        {good + good.substr(0, 3), false, 1, {L"one"}},                   // a header cut short
        {good + std::string("\x02\x00\x03\x00", 4), false, 1, {L"one"}},  // length below 4
        {good + std::string("\x02\x00\x40\x00"
                            "ab",
                            6),
         false,
         1,
         {L"one"}},                                                       // past the end
        {good + std::string("\x02\x00\xff\xff", 4), false, 1, {L"one"}},  // negative
        {record(2, "no final zero"), true, 1, {L"no final zero"}},
        {record(2, std::string("a\0\0b", 4)), true, 1, {L"a", L"", L"b"}},
        {"", true, 0, {}},
    };
    for (const auto& c : cases) {
        const HelpParse parse = parse_help(c.bytes);
        // The size is printed instead of the bytes, since they can hold zeros.
        EXPECT_EQ(parse.ok, c.ok) << c.bytes.size();
        ASSERT_EQ(parse.pages.size(), c.pages);
        // back() on an empty vector is undefined, so lines are compared only when pages were
        // expected.
        if (c.pages)
            EXPECT_EQ(parse.pages.back().lines, c.last_lines);
    }
}

// The help file the build compiled holds every page the program opens.
TEST(HelpFileTest, TheProgramsHelpFileHasEveryPageItOpens) {
    // The path comes from a macro defined by the build.
    const Westring path(QV_TEST_HELP_FILE);
    ASSERT_TRUE(load_help(path));
    const int pages[] = {HelpOnHelp,        HelpMainScreen,  HelpViewer,         HelpEditor,
                         HelpConfiguration, HelpColours,     HelpConfirmations,  HelpFilter,
                         HelpUserMenuFile,  HelpIniFile,     HelpPanelMenus,     HelpFilesMenu,
                         HelpCommandsMenu,  HelpOptionsMenu, HelpFileAttributes, HelpHistoryWindow};
    for (int page : pages) {
        const HelpPage* found = find_help_page(page);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->number, page);
        for (const Westring& line : found->lines)
            EXPECT_LE(line.strlen(), 72) << page << ": " << line.ToUTF8().c_str();
    }
    // Any number without a page of its own resolves to the end page.
    EXPECT_EQ(find_help_page(9999)->number, HelpEndPage);
    unload_help();
}

// Each test gets a freshly compiled file in a scratch directory: a three-line HelpOnHelp page, a
// forty-line page 5, and an end page. The window is placed as 74 x 20 on an 80 x 25 screen, giving
// 72 text columns and 18 text rows inside the frame.
class HelpWindowTest : public TuiTest {
protected:
    void SetUp() override {
        TuiTest::SetUp();
        ASSERT_TRUE(dir.ok());
        path = dir.path() + "/qv.fch";
        const std::string bytes = compiled(
            {numbered_page(HelpOnHelp, 3), numbered_page(5, 40), {"end", "@page 30000\nno such page\n"}});
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_TRUE(load_help(Westring(path.c_str())));
        place = PlaceWindow(-1, -2, 74, 20, 80, 25);
    }
    void TearDown() override {
        TuiTest::TearDown();
        // Unloading here keeps one test's file from reaching the next.
        unload_help();
    }
    // Text row i of the window, and the marks on its right frame.
    std::wstring Line(int i) { return Text(place.x1 + 1, place.y1 + 1 + i, 72); }
    // Column x1 + 73 is the right frame. Its first and last inner rows hold the scroll marks.
    wchar_t TopMark() { return Char(place.x1 + 73, place.y1 + 1); }
    wchar_t BottomMark() { return Char(place.x1 + 73, place.y1 + 18); }
    // s must be at most 72 characters, or the size subtraction wraps around.
    static std::wstring Padded(const std::wstring& s) { return s + std::wstring(72 - s.size(), L' '); }

    ScratchDir dir{"qv-help"};
    std::string path;
    WinPlacement place{};
};

TEST_F(HelpWindowTest, TheWindowShowsThePageWithItsFrameTexts) {
    FillBackground();
    const std::wstring before = Screen();
    Program([] { help(5); });
    EXPECT_EQ(Text(place.x1 + 3, place.y1, 6), L" Help ");
    EXPECT_NE(Row(place.y1).find(L" Quivel/L 2.40-dev "), std::wstring::npos);
    EXPECT_EQ(Text(place.x1 + 58, place.y2, 13), L" Esc to Exit ");
    EXPECT_EQ(Line(0), Padded(L"line 1"));
    EXPECT_EQ(Line(17), Padded(L"line 18"));
    EXPECT_EQ(Attr(place.x1 + 1, place.y1 + 1), config.Colours[MessagesColour]);
    Finish({kbEsc});
    // The screen captured before opening matches the one after Esc, so the window restored what it
    // covered.
    EXPECT_EQ(Screen(), before);
}

// With 40 lines and 18 shown, the first line can reach at most 40 - 18 + 1 = 23. PgDn moves 18 (2
// to 20), then stops at 23. PgUp from 23 gives 5. 0x25B2 marks lines above and 0x25BC lines below;
// otherwise the plain frame shows.
TEST_F(HelpWindowTest, KeysScrollWithinThePageAndMarksFollow) {
    Program([] { help(5); });
    const struct {
        int key;
        const wchar_t* first_line;
        wchar_t top, bottom;
    } steps[] = {
        {kbUp, L"line 1", FrameVertical, 0x25BC},  // nothing above
        {kbDown, L"line 2", 0x25B2, 0x25BC},         {kbPgDn, L"line 20", 0x25B2, 0x25BC},
        {kbPgDn, L"line 23", 0x25B2, FrameVertical},  // the last line at the bottom
        {kbDown, L"line 23", 0x25B2, FrameVertical}, {kbPgUp, L"line 5", 0x25B2, 0x25BC},
        {kbHome, L"line 1", FrameVertical, 0x25BC},  {kbEnd, L"line 23", 0x25B2, FrameVertical},
    };
    for (const auto& s : steps) {
        Press({s.key});
        EXPECT_EQ(Line(0), Padded(s.first_line)) << std::hex << s.key;
        EXPECT_EQ(TopMark(), s.top) << std::hex << s.key;
        EXPECT_EQ(BottomMark(), s.bottom) << std::hex << s.key;
    }
    // F1 switches to the three-line HelpOnHelp page, which fits entirely, so row 3 is blank and no
    // bottom mark shows.
    Press({kbF1});
    EXPECT_EQ(Line(0), Padded(L"line 1"));
    EXPECT_EQ(Line(3), Padded(L""));
    EXPECT_EQ(BottomMark(), FrameVertical);
    Finish({kbEsc});
}

TEST_F(HelpWindowTest, AMissingPageShowsTheEndPage) {
    Program([] { help(77); });
    EXPECT_EQ(Line(0), Padded(L"no such page"));
    Finish({kbEsc});
}

// A left click on the lowest text row scrolls down one line (1 to 2). A right click there scrolls
// a page (2 to 20). A click on the top row scrolls up one line (20 to 19). A click at (0, 0),
// outside the window, closes it so the program thread can be joined.
TEST_F(HelpWindowTest, TheMouseScrollsByLineOrPageAndAClickOutsideCloses) {
    Program([] { help(5); });
    const int lower = place.y2 - 1;
    QueueClick(place.x1 + 10, lower);
    Idle();
    EXPECT_EQ(Line(0), Padded(L"line 2"));
    QueueClick(place.x1 + 10, lower, 3);
    Idle();
    EXPECT_EQ(Line(0), Padded(L"line 20"));
    QueueClick(place.x1 + 10, place.y1 + 1);
    Idle();
    EXPECT_EQ(Line(0), Padded(L"line 19"));
    QueueClick(place.x1 + 10, place.y1 + 9);  // the middle third does nothing
    Idle();
    EXPECT_EQ(Line(0), Padded(L"line 19"));
    QueueClick(0, 0);
    program.join();
}

TEST_F(HelpWindowTest, WithoutAHelpFileItSaysSo) {
    unload_help();
    Program([] { help(1); });
    bool shown = false;
    for (int y = 0; y < 25; ++y)
        shown = shown || Row(y).find(L"Help not loaded") != std::wstring::npos;
    EXPECT_TRUE(shown);
    Finish({kbEnter});
}

TEST_F(HelpWindowTest, ADamagedFileIsReportedAndItsFirstPagesKept) {
    // The second header claims 80 bytes where only the four-byte header and the "lost" record
    // follow, so reading stops there.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << record(5, std::string("kept\0", 5)) + std::string("\x09\x00\x50\x00", 4) + record(6, "lost");
    // Queued before load_help because the message is shown while it runs. The empty queue
    // afterwards shows the Enter was read.
    QueueKeys({kbEnter});  // the message
    EXPECT_FALSE(load_help(Westring(path.c_str())));
    EXPECT_EQ(con->GetEventQueueLen(), 0) << "a message was shown";
    ASSERT_NE(find_help_page(5), nullptr);
    EXPECT_EQ(find_help_page(5)->lines, std::vector<Westring>{L"kept"});
    EXPECT_EQ(find_help_page(6), nullptr);
}

}  // namespace
