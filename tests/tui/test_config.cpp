/*
 * Tests the configuration code: Str2Attr turning colour text into a console attribute, the table
 * of general option keys and its lookup, and the defaults set_default_config writes. It also tests
 * reading a value of each key type and writing it back, and the helpers that name sort orders,
 * styles and panel types. The value tests start each time from a defaulted Config, set one key
 * from text and compare the text written back. That shows how each type parses and what it falls
 * back to on bad input.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tui/config.h"

using namespace qv;

namespace {

struct AttrCase {
    const char* text;
    unsigned char before;
    unsigned char after;
};

class Str2AttrTest : public ::testing::TestWithParam<AttrCase> {};

// The background is in the high four bits and the foreground in the low four. So "on red" turns
// 0x1E into 0x4E, and "yellow" turns 0x17 into 0x16.
TEST_P(Str2AttrTest, AppliesColourText) {
    const AttrCase& c = GetParam();
    EXPECT_EQ(Str2Attr(c.text, c.before), c.after)
        << '"' << c.text << "\" on 0x" << std::hex << int(c.before);
}

// Only three letters of a word count, so "yel" is yellow and "blackish on whitewash" gives black
// on white, 0x70. "ye" and "purple" name no colour but still clear the foreground. A lone "on"
// clears the background, 0x5B to 0x0B. "bright" alone sets only the bright bit on each side,
// giving 0x88.
INSTANTIATE_TEST_SUITE_P(
    Table, Str2AttrTest,
    ::testing::Values(AttrCase{"bright white on blue", 0x00, 0x1F},
                      AttrCase{"Bright Cyan on Blue", 0x00, 0x1B},
                      AttrCase{"Bright Cyan on Blue", 0xE4, 0x1B},    // whatever it was before
                      AttrCase{"on red", 0x1E, 0x4E},                 // only the background changes
                      AttrCase{"yellow", 0x17, 0x16},                 // keeps the background
                      AttrCase{"YELLOW", 0x70, 0x76},                 // any case
                      AttrCase{"yel", 0x70, 0x76},                    // three letters are enough
                      AttrCase{"ye", 0x7F, 0x70},                     // too short for a colour, still clears
                      AttrCase{"blackish on whitewash", 0xFF, 0x70},  // only the first three letters count
                      AttrCase{"magenta on bright black", 0x00, 0x85},
                      AttrCase{"bright on bright", 0x00, 0x88},
                      AttrCase{"  red   on\tgreen  ", 0x00, 0x24},  // runs of blanks and tabs
                      AttrCase{"purple", 0x1B, 0x10},               // unknown word: foreground cleared only
                      AttrCase{"", 0x1B, 0x1B}, AttrCase{"on", 0x5B, 0x0B},
                      AttrCase{"one", 0x5B, 0x50}));  // "one" is not "on"

TEST(Str2AttrTest, WideTextGivesSameResult) {
    EXPECT_EQ(Str2Attr(Westring(L"bright white on blue"), 0), 0x1F);
}

// The table holds 79 keys, from AutoIndent to Colours. Names are lower-cased before insertion, so
// two keys differing only in case count as a duplicate, matching the case-insensitive lookup.
TEST(ConfigKeysTest, TableHoldsEveryGeneralOptionOnceInFileOrder) {
    const auto keys = config_keys();
    ASSERT_EQ(keys.size(), 79u);
    EXPECT_STREQ(keys.front().name, "AutoIndent");
    EXPECT_STREQ(keys.back().name, "Colours");
    std::set<std::string> seen;
    for (const ConfigKey& key : keys) {
        std::string lower;
        for (const char* p = key.name; *p; ++p)
            lower += static_cast<char>(std::tolower(*p));
        EXPECT_TRUE(seen.insert(lower).second) << key.name << " twice";
        // Every key but the two ignored ones and Colours says its default.
        if (key.type != KeyType::Ignored && key.type != KeyType::Colours) {
            EXPECT_NE(key.default_text, nullptr) << key.name;
        }
    }
}

// Lookup needs the whole name: the prefix "Hidde" finds nothing.
TEST(ConfigKeysTest, LookupIgnoresCase) {
    ASSERT_NE(find_config_key("hidden"), nullptr);
    EXPECT_STREQ(find_config_key("HIDDEN")->name, "Hidden");
    EXPECT_EQ(find_config_key("d3"), nullptr);
    EXPECT_EQ(find_config_key("Hidde"), nullptr);
}

TEST(ConfigDefaultsTest, MatchTheDocumentedDefaults) {
    // Fields are set to non-default values first. The checks then show that set_default_config
    // overwrites them and empties the dirstore slot, the environment and the associations.
    Config cfg{};
    cfg.dirstore[4] = L"/tmp";
    cfg.environment.push_back({"A", "b"});
    cfg.associations[ExecAssociations].push_back({L"*.c", L"vi"});
    set_default_config(cfg);

    EXPECT_FALSE(cfg.AutoSave);
    EXPECT_TRUE(cfg.BriefWordRight);
    EXPECT_TRUE(cfg.Background == L"gnome-terminal -x ! &");
    EXPECT_STREQ(cfg.CaseMod.c_str(), "ll");
    EXPECT_EQ(cfg.CmdChar, L'!');
    EXPECT_EQ(cfg.CMPTime, 1);
    EXPECT_TRUE(cfg.Editor2 == L"editor");
    EXPECT_STREQ(cfg.FontFamily.c_str(), "DejaVu Sans Mono");
    EXPECT_EQ(cfg.FontSize, 12);
    EXPECT_TRUE(cfg.FullScreen);
    EXPECT_TRUE(cfg.LeftFilter == L"*");
    EXPECT_EQ(cfg.LeftSort, SortName);
    EXPECT_EQ(cfg.RightStyle, StyleFull);
    EXPECT_EQ(cfg.LeftType, FilesPanel);
    EXPECT_EQ(cfg.MaxHist, 500);
    EXPECT_EQ(cfg.MouSpeed, 8);
    EXPECT_EQ(cfg.ScrollDelay, 10);
    EXPECT_EQ(cfg.StartupSide, L'L');
    EXPECT_EQ(cfg.TabWidth, 8);
    EXPECT_EQ(cfg.TimeMode, 12);
    EXPECT_TRUE(cfg.Viewer2 == L"pager");
    // One attribute per colour slot, reported by its name on failure.
    const unsigned char colours[ColourCount] = {0x1B, 0x30, 0x1E, 0x3E, 0x1A, 0x20, 0x07, 0x70, 0x4F,
                                                0x30, 0x03, 0x3F, 0x30, 0x0F, 0x0E, 0x07, 0x1B, 0x30};
    for (int i = 0; i < ColourCount; ++i)
        EXPECT_EQ(cfg.Colours[i], colours[i]) << colour_names[i];
    EXPECT_TRUE(cfg.dirstore[4].empty());
    EXPECT_TRUE(cfg.environment.empty());
    EXPECT_TRUE(cfg.associations[ExecAssociations].empty());
}

// The global config already holds the defaults before any test touches it.
TEST(ConfigDefaultsTest, GlobalRecordStartsWithDefaults) {
    EXPECT_EQ(config.Colours[ClockColour], 0x30);
    EXPECT_EQ(config.FontSize, 12);
    EXPECT_EQ(config.rows, 25);
    EXPECT_EQ(config.cols, 80);
}

struct ValueCase {
    const char* key;
    const char* value;    // as read
    const char* written;  // as written back
};

class ConfigValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConfigValueTest, ReadsAndWritesEachType) {
    const ValueCase& c = GetParam();
    Config cfg{};
    set_default_config(cfg);
    const ConfigKey* key = find_config_key(c.key);
    ASSERT_NE(key, nullptr);
    set_config_value(cfg, *key, c.value);
    EXPECT_STREQ(config_value_text(cfg, *key).c_str(), c.written);
}

// Hidden reads only "on" in any case as on, so "yes" and "1" are off. MaxHist keeps its leading
// digits, so "12abc" gives 12 and none gives 0. CmdChar takes the first character, even a
// multi-byte one, and keeps the old one on empty text. Unknown names fall back to name, full and
// files. Any TimeMode but 24 becomes 12.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigValueTest,
    ::testing::Values(ValueCase{"Hidden", "ON", "on"}, ValueCase{"Hidden", "on", "on"},
                      ValueCase{"Hidden", "yes", "off"}, ValueCase{"Hidden", "1", "off"},
                      ValueCase{"MaxHist", "250", "250"}, ValueCase{"MaxHist", "12abc", "12"},
                      ValueCase{"MaxHist", "x", "0"},
                      ValueCase{"Viewer", "less \xC3\xA9t\xC3\xA9", "less \xC3\xA9t\xC3\xA9"},
                      ValueCase{"CaseMod", "uu", "uu"}, ValueCase{"CmdChar", "%x", "%"},
                      ValueCase{"CmdChar", "", "!"},  // keeps the character
                      ValueCase{"CmdChar", "\xE2\x82\xAC", "\xE2\x82\xAC"},
                      ValueCase{"LeftSort", "RSize", "rsize"}, ValueCase{"LeftSort", "bogus", "name"},
                      ValueCase{"RightSort", "unsorted", "unsorted"}, ValueCase{"LeftStyle", "tree", "tree"},
                      ValueCase{"LeftStyle", "bogus", "full"},
                      ValueCase{"LeftStyle", "BriefWide", "briefwide"}, ValueCase{"LeftType", "INFO", "info"},
                      ValueCase{"LeftType", "bogus", "files"}, ValueCase{"TimeMode", "24", "24"},
                      ValueCase{"TimeMode", "23", "12"},
                      ValueCase{"Colours", "27 48", "27 48 30 62 26 32 7 112 79 48 3 63 48 15 14 7 27 48 "},
                      ValueCase{"Colours", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
                                "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 "},
                      ValueCase{"Manual", "whatever", ""}));

// The codes 9 and 8 are written as unsorted and rsize. The parsers read names in any case.
TEST(SortNameTest, ReversedUnsortedIsWrittenUnsorted) {
    EXPECT_STREQ(sort_name(9), "unsorted");
    EXPECT_STREQ(sort_name(8), "rsize");
    EXPECT_EQ(sort_type("RSIZE"), 8);
    EXPECT_EQ(det_type("TREE"), StyleTree);
    EXPECT_EQ(panel_type("info"), InfoPanel);
}

// A CR or an LF anywhere keeps a value off a single ini line, and both the Westring and the
// Estring forms are checked.
TEST(IniLineTest, LineBreaksDoNotFitOnALine) {
    EXPECT_TRUE(fits_on_ini_line(Westring(L"/home/u/dir")));
    EXPECT_FALSE(fits_on_ini_line(Westring(L"/home/u/a\nb")));
    EXPECT_FALSE(fits_on_ini_line(Westring(L"/home/u/a\rb")));
    EXPECT_FALSE(fits_on_ini_line(Estring("x\n")));
}

}  // namespace
