/*
 * Feeds ini text to IniReader through Reading and checks what ends up in the Config and which
 * messages are reported. A parameterised table covers single options, line ends, headers and the
 * byte order mark. Further tests cover the association, environment and archiver sections, a
 * reload that reads only sections, the clamping in normalise_config, exact header matching in
 * find_section, and despace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/files.h"
#include "tui/ini_format.h"
#include "tui/ini_reader.h"

using namespace qv;

namespace {

// The record and the messages from one or more reads. The default constructor leaves cfg
// value-initialised, without the defaults read applies.
struct Reading {
    Config cfg{};
    std::vector<std::string> messages;

    explicit Reading(const std::string& text, bool reload = false) { read(text, reload); }
    Reading() = default;

    void read(const std::string& text, bool reload = false) {
        // A first read starts from the defaults. A reload keeps whatever the earlier read left.
        if (!reload)
            set_default_config(cfg);
        // The callback ignores the second text it receives.
        IniReader reader(cfg, reload, [this](const Westring& message, const Westring&) {
            messages.push_back(utf8(message));
        });
        reader.read(text.data(), text.size());
    }
};

// A table of ini snippets and what they leave in the record.
struct SnippetCase {
    const char* name;
    const char* text;
    std::function<bool(const Config&)> check;
    std::vector<std::string> messages;
};

class IniSnippetTest : public ::testing::TestWithParam<SnippetCase> {};

// Each table row is read into a fresh Reading, then the record and the exact message list are
// checked.
TEST_P(IniSnippetTest, SetsRecord) {
    const SnippetCase& c = GetParam();
    Reading r(c.text);
    EXPECT_TRUE(c.check(r.cfg)) << c.text;
    EXPECT_EQ(r.messages, c.messages);
}

// Notes from the rows: only "on", in any case, turns Hidden on, and "yes" turns it off. A line
// with ":" but no "=" becomes an exec association. An unknown sort or style value falls back to 0
// or StyleFull even after a valid one. TimeMode 23 gives 12. Reported line numbers count blank and
// comment lines. Under a lowercase or unknown header, the following lines are handled differently:
// after "[environment]" the line is reported, and after "[Whatever]" it is read as an option.
const SnippetCase snippets[] = {
    {"HiddenUpperOn", "Hidden=ON\r\n", [](const Config& c) { return c.Hidden; }, {}},
    {"HiddenLowerOn", "Hidden=on\r\n", [](const Config& c) { return c.Hidden; }, {}},
    {"HiddenYes", "Hidden=on\r\nHidden=yes\r\n", [](const Config& c) { return !c.Hidden; }, {}},
    {"KeyAnyCase", "hIdDeN = on \r\n", [](const Config& c) { return c.Hidden; }, {}},
    {"ColonSeparates",
     "Hidden:on\n",
     [](const Config& c) { return !c.Hidden && c.associations[ExecAssociations].size() == 1; },
     {}},
    {"SortRSize", "LeftSort=RSize\n", [](const Config& c) { return c.LeftSort == 8; }, {}},
    {"SortBogus", "LeftSort=rtime\nLeftSort=bogus\n", [](const Config& c) { return c.LeftSort == 0; }, {}},
    {"StyleTree", "LeftStyle=tree\n", [](const Config& c) { return c.LeftStyle == StyleTree; }, {}},
    {"StyleBogus",
     "LeftStyle=brief\nLeftStyle=bogus\n",
     [](const Config& c) { return c.LeftStyle == StyleFull; },
     {}},
    {"TimeMode24", "TimeMode=24\n", [](const Config& c) { return c.TimeMode == 24; }, {}},
    {"TimeMode23", "TimeMode=23\n", [](const Config& c) { return c.TimeMode == 12; }, {}},
    {"ColoursFirstTwo",
     "Colours=27 48\n",
     [](const Config& c) {
         // Expected colours are the defaults with only the first two replaced, so the rest must
         // stay untouched.
         Config d{};
         set_default_colours(d.Colours);
         d.Colours[0] = 27;
         d.Colours[1] = 48;
         return std::equal(std::begin(c.Colours), std::end(c.Colours), std::begin(d.Colours));
     },
     {}},
    {"ColoursChanged",
     "Colours=1 2\n",
     [](const Config& c) { return c.Colours[0] == 1 && c.Colours[1] == 2 && c.Colours[2] == 0x1E; },
     {}},
    {"StoredDirectory", "d3=/tmp\n", [](const Config& c) { return utf8(c.dirstore[3]) == "/tmp"; }, {}},
    {"StoredDirectoryTen",
     "d10=/tmp\n",
     [](const Config& c) {
         // d10 sets no stored directory at all, and the line is reported instead.
         for (const Westring& d : c.dirstore)
             if (!d.empty())
                 return false;
         return true;
     },
     {"Bad directive (d10) in qv.ini, line 1"}},
    {"UnknownKeyCountsLines",
     "\r\n; comment\r\nHidden=on\r\nBogus = 1\r\n",
     [](const Config& c) { return c.Hidden; },
     {"Bad directive (Bogus) in qv.ini, line 4"}},
    {"LinesBeforeAnyHeader",
     "Clock=on\n[Environment]\nA=b\n[General Options]\nAutoSave=on\n",
     [](const Config& c) { return c.Clock && c.AutoSave && c.environment.size() == 1; },
     {}},
    {"HeaderInWrongCase",
     "[environment]\nFOO=bar\n",
     [](const Config& c) { return c.environment.empty(); },
     {"Bad directive (FOO) in qv.ini, line 2"}},
    {"UnknownHeaderSkipped", "[Whatever]\nHidden=on\n", [](const Config& c) { return c.Hidden; }, {}},
    {"UnknownArchiverHeader",
     "[Archiver:FOO]\n",
     [](const Config& c) { return c.associations[ExecAssociations].empty(); },
     {}},
    {"LoneCarriageReturnEndsLine",
     "Hidden=on\rClock=on\r",
     [](const Config& c) { return c.Hidden && c.Clock; },
     {}},
    {"NoFinalLineEnd", "Clock=on", [](const Config& c) { return c.Clock; }, {}},
    {"ByteOrderMarkSkipped",
     "\xEF\xBB\xBF"
     "Hidden=on\n",
     [](const Config& c) { return c.Hidden; },
     {}},
    {"ByteOrderMarkOnlyAtTheStart",
     "Hidden=on\n\xEF\xBB\xBF"
     "Clock=on\n",
     [](const Config& c) { return c.Hidden && !c.Clock; },
     {"Bad directive (\xEF\xBB\xBF"
      "Clock) in qv.ini, line 2"}},
    {"TextValueIsUtf8",
     "Editor=vi \xC3\xA9\n",
     [](const Config& c) { return c.Editor.strlen() == 4 && c.Editor[3] == 0xE9; },
     {}},
    {"EqualsBeforeColon",
     "Editor=vim +1:2\n",
     [](const Config& c) { return utf8(c.Editor) == "vim +1:2" && c.associations[ExecAssociations].empty(); },
     {}},
    {"IgnoredKeys", "Manual=x\nUse132=on\n", [](const Config&) { return true; }, {}},
};

// The row's name becomes the test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, IniSnippetTest, ::testing::ValuesIn(snippets),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Lines split at the first ":", with spaces around both parts trimmed. "nocolon" and "Key=value"
// have no colon and are dropped without a message.
TEST(IniReaderTest, AssociationSectionsKeepLinesInOrder) {
    Reading r(
        "[Associations]\r\n*.tar.gz : tar xzf !\r\n*.gz: gunzip !:x\r\nnocolon\r\n"
        "[Viewer Associations]\r\n*.pdf: evince !\r\n"
        "[Editor Associations]\r\n*.c: vi !\r\n"
        "[Colours]\r\n*.c: bright red\r\nKey=value\r\n"
        "[Directory Colours]\r\n.*: blue\r\n");
    const auto& exec = r.cfg.associations[ExecAssociations];
    ASSERT_EQ(exec.size(), 2u);
    EXPECT_EQ(utf8(exec[0].mask), "*.tar.gz");
    EXPECT_EQ(utf8(exec[0].value), "tar xzf !");
    EXPECT_EQ(utf8(exec[1].mask), "*.gz");
    EXPECT_EQ(utf8(exec[1].value), "gunzip !:x");  // split at the first ":"
    ASSERT_EQ(r.cfg.associations[ViewAssociations].size(), 1u);
    ASSERT_EQ(r.cfg.associations[EditAssociations].size(), 1u);
    ASSERT_EQ(r.cfg.associations[ColourAssociations].size(), 1u);  // "Key=value" has no ":"
    EXPECT_EQ(utf8(r.cfg.associations[ColourAssociations][0].value), "bright red");
    ASSERT_EQ(r.cfg.associations[DirColourAssociations].size(), 1u);
    EXPECT_TRUE(r.messages.empty());
}

TEST(IniReaderTest, EnvironmentIsKeptAsWritten) {
    // The variable is set so that any expansion would show. The stored value keeps the literal
    // "$QV_TEST_UNEXPANDED".
    setenv("QV_TEST_UNEXPANDED", "expanded", 1);
    Reading r("[Environment]\nPATH = $PATH:/opt/x\nEDITOR=$QV_TEST_UNEXPANDED\nA=1\nA=2\nEMPTY=\n");
    ASSERT_EQ(r.cfg.environment.size(), 4u);
    EXPECT_STREQ(r.cfg.environment[0].name.c_str(), "PATH");
    EXPECT_STREQ(r.cfg.environment[0].value.c_str(), "$PATH:/opt/x");
    EXPECT_STREQ(r.cfg.environment[1].value.c_str(), "$QV_TEST_UNEXPANDED");
    // A repeated name keeps its first slot but takes the later value, so five lines give four
    // entries.
    EXPECT_STREQ(r.cfg.environment[2].value.c_str(), "2");  // later value, first place
    EXPECT_STREQ(r.cfg.environment[3].value.c_str(), "");
}

// Reading and writing stay linear in the number of lines: at this size a
// search per line (or an append that looks for the end of the text)
// takes minutes, far past the test's time limit.
TEST(IniReaderTest, ManyEnvironmentLinesReadAndWriteInOnePass) {
    constexpr int Names = 200000;
    std::string text = "[Environment]\n";
    for (int i = 0; i < Names; ++i)
        text += "NAME_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // NAME_0 repeats at the end, so the reader must find the existing entry and replace its value
    // rather than append a new one.
    text += "NAME_0=again\n";
    Reading r(text);
    ASSERT_EQ(r.cfg.environment.size(), static_cast<std::size_t>(Names));
    EXPECT_STREQ(r.cfg.environment[0].value.c_str(), "again");
    EXPECT_STREQ(r.cfg.environment[Names - 1].name.c_str(), "NAME_199999");

    const std::string written = format_ini(r.cfg, nullptr).c_str();
    // Written back, NAME_0 keeps its first place with the new value, directly followed by NAME_1.
    EXPECT_NE(written.find("\r\nNAME_0=again\r\nNAME_1=1\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nNAME_199999=199999\r\n"), std::string::npos);
}

TEST(IniReaderTest, ArchiverSectionsSetTheirTexts) {
    // Archiver keys match in any case ("extract"). Bogus is dropped without a message.
    Reading r("[Archiver:ZIP]\nextract = unzip -o\nCompress=zip -r\nBogus=1\n[Archiver:BZIP2]\nDelete=x\n");
    EXPECT_STREQ(r.cfg.Archiver[ArchiverZip].Extract.c_str(), "unzip -o");
    EXPECT_STREQ(r.cfg.Archiver[ArchiverZip].Compress.c_str(), "zip -r");
    EXPECT_STREQ(r.cfg.Archiver[ArchiverBzip2].Delete.c_str(), "x");
    EXPECT_TRUE(r.messages.empty());  // unknown archiver keys are silently ignored
}

TEST(IniReaderTest, ReloadTakesOnlyTheSections) {
    // Trace: the first read sets Hidden and one association, which is then cleared. The reload
    // ignores the general options, so Hidden stays on and Clock stays off, with no messages. It
    // still reads "*.h: vi" before any header as an exec association, plus the environment and TAR
    // sections.
    Reading r("Hidden=on\n[Associations]\n*.c: vi\n");
    r.cfg.associations[ExecAssociations].clear();
    r.read("Hidden=off\nClock=on\nBogus=1\n*.h: vi\n[Environment]\nA=b\n[Archiver:TAR]\nExtract=tar xf\n",
           true);
    EXPECT_TRUE(r.cfg.Hidden);
    EXPECT_FALSE(r.cfg.Clock);
    EXPECT_TRUE(r.messages.empty());  // no complaints about general options on a re-read
    ASSERT_EQ(r.cfg.associations[ExecAssociations].size(), 1u);
    EXPECT_EQ(utf8(r.cfg.associations[ExecAssociations][0].mask), "*.h");
    EXPECT_EQ(r.cfg.environment.size(), 1u);
    EXPECT_STREQ(r.cfg.Archiver[ArchiverTar].Extract.c_str(), "tar xf");
}

TEST(NormaliseConfigTest, BringsValuesIntoRange) {
    struct Case {
        const char* text;
        std::function<bool(const Config&)> check;
    };
    // Outcomes by kind: some out-of-range values reset to a default (MouSpeed 8, TabWidth 8),
    // Lines and Columns below 25 and 80 reset to 25 and 80, and others are clamped to limits such
    // as 999, 10000, 65535 or 64. Confirmations with no known bit, or a negative value, becomes 0.
    const Case cases[] = {
        {"MouSpeed=0", [](const Config& c) { return c.MouSpeed == 8; }},
        {"MouSpeed=1001", [](const Config& c) { return c.MouSpeed == 8; }},
        {"MouSpeed=1000", [](const Config& c) { return c.MouSpeed == 1000; }},
        {"TabWidth=0", [](const Config& c) { return c.TabWidth == 8; }},
        {"TabWidth=9", [](const Config& c) { return c.TabWidth == 8; }},
        {"TabWidth=4", [](const Config& c) { return c.TabWidth == 4; }},
        {"FontSize=1", [](const Config& c) { return c.FontSize == qv::MinFontSize; }},
        {"FontSize=500", [](const Config& c) { return c.FontSize == qv::MaxFontSize; }},
        {"Lines=10\nColumns=40", [](const Config& c) { return c.Lines == 25 && c.Columns == 80; }},
        {"Lines=0\nColumns=-3", [](const Config& c) { return c.Lines == 0 && c.Columns == 0; }},
        {"Lines=30\nColumns=100", [](const Config& c) { return c.Lines == 30 && c.Columns == 100; }},
        // A tall screen is a wish, not damage: the console caps it at what
        // its window can hold.
        {"Lines=300", [](const Config& c) { return c.Lines == 300; }},
        {"Lines=100000\nColumns=100000", [](const Config& c) { return c.Lines == 999 && c.Columns == 999; }},
        {"ScrollDelay=-5", [](const Config& c) { return c.ScrollDelay == 0; }},
        {"ScrollDelay=100000", [](const Config& c) { return c.ScrollDelay == 999; }},
        {"ScrollDelay=25", [](const Config& c) { return c.ScrollDelay == 25; }},
        {"MaxHist=-1", [](const Config& c) { return c.MaxHist == 0; }},
        {"MaxHist=2000000000", [](const Config& c) { return c.MaxHist == 10000; }},
        {"MaxHist=500", [](const Config& c) { return c.MaxHist == 500; }},
        {"CMPTime=7\nCMPSize=-2", [](const Config& c) { return c.CMPTime == 3 && c.CMPSize == 0; }},
        {"CodePage=-850\nTextCodePage=99999999",
         [](const Config& c) { return c.CodePage == 0 && c.TextCodePage == 65535; }},
        {"CodePage=437", [](const Config& c) { return c.CodePage == 437; }},
        {"IndentWidth=0", [](const Config& c) { return c.IndentWidth == 1; }},
        {"IndentWidth=1000", [](const Config& c) { return c.IndentWidth == 64; }},
        {"Saver=-1", [](const Config& c) { return c.Saver == 0; }},
        {"MouSpeed=-5", [](const Config& c) { return c.MouSpeed == 8; }},
        // Only the five known confirmation bits; none from nowhere.
        {"Confirmations=9", [](const Config& c) { return c.Confirmations == 9; }},
        {"Confirmations=32", [](const Config& c) { return c.Confirmations == 0; }},
        {"Confirmations=-1", [](const Config& c) { return c.Confirmations == 0; }},
    };
    // Each case reads into a fresh record before normalise_config runs, so earlier cases cannot
    // leak in.
    for (const Case& c : cases) {
        Reading r(c.text);
        normalise_config(r.cfg);
        EXPECT_TRUE(c.check(r.cfg)) << c.text;
    }
}

// Archiver headers give their archiver index, ZIP 0 and BZIP2 9. Other known headers give their
// own section number. Differences in case or a trailing space give -1.
TEST(FindSectionTest, HeadersMatchExactly) {
    EXPECT_EQ(find_section("[Archiver:ZIP]"), 0);
    EXPECT_EQ(find_section("[Archiver:BZIP2]"), 9);
    EXPECT_EQ(find_section("[General Options]"), GeneralOptionsSection);
    EXPECT_EQ(find_section("[general options]"), -1);
    EXPECT_EQ(find_section("[General Options] "), -1);
}

}  // namespace

// Spaces, tabs, CR and LF are removed wherever they occur. Text made only of spaces becomes empty.
TEST(DespaceTest, RemovesEveryWhiteSpaceCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"c: d:", "c:d:"}, {" \t a b\tc \r\n", "abc"}, {"   ", ""}, {"", ""}, {"abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(despace(c.in).c_str(), c.out) << '"' << c.in << '"';
}
