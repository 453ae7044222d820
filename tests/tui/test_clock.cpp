/*
 * Tests the clock's text formatter with a table of times, and the clock window drawn on a headless
 * console. The window tests save the global config, reset it to defaults and fill the top row with
 * '#' cells. That shows which cells the clock covers and whether hide_clock puts them back.
 * TearDown hides the clock, clears the console pointer and restores the saved config.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless_display.h"
#include "support/files.h"
#include "tui/clock.h"
#include "tui/config.h"

using qv::clock_shown;
using qv::clock_text;
using qv::clock_width;
using qv::ClockColour;
using qv::Config;
using qv::set_default_config;

namespace {

struct ClockCase {
    int hour, minute, second;
    bool hours24;
    const char* text;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, Formats) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(utf8(clock_text(c.hour, c.minute, c.second, c.hours24)), c.text);
}

// 12-hour mode writes midnight as 12 with a and noon as 12 with p. It pads one-digit hours with a
// blank, as 13:07 becomes " 1:07p". An odd second puts a blank in place of the colon, so 0:05:01
// gives "12 05a".
INSTANTIATE_TEST_SUITE_P(
    Table, ClockTextTest,
    ::testing::Values(ClockCase{0, 5, 0, false, "12:05a"}, ClockCase{0, 5, 1, false, "12 05a"},
                      ClockCase{12, 0, 0, false, "12:00p"}, ClockCase{13, 7, 0, false, " 1:07p"},
                      ClockCase{11, 59, 58, false, "11:59a"}, ClockCase{0, 5, 0, true, " 0:05"},
                      ClockCase{12, 0, 0, true, "12:00"}, ClockCase{13, 7, 0, true, "13:07"},
                      ClockCase{13, 7, 59, true, "13 07"}));

// One time in each mode, so clock_width must equal the text lengths: six cells with the a or p,
// five without.
TEST(ClockTextTest, WidthsMatchTheTexts) {
    EXPECT_EQ(clock_text(13, 7, 0, false).strlen(), clock_width(false));
    EXPECT_EQ(clock_text(13, 7, 0, true).strlen(), clock_width(true));
}

class ClockWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = config;
        set_default_config(config);
        console = &con_;
        // The '#' row in 0x1B sits under the clock, so the tests can see which cells it covers and
        // what hiding it restores.
        con_.PutStringAt(0, 0, std::wstring(80, L'#').c_str(), 0x1B);
    }
    void TearDown() override {
        hide_clock();
        console = nullptr;
        config = saved_;
    }

    qv::HeadlessDisplay display_;
    CConsole con_{display_};
    Config saved_;
};

TEST_F(ClockWindowTest, ShowsInTheTopRightCornerAndRestoresTheCells) {
    init_clock();
    EXPECT_FALSE(clock_shown()) << "the clock is off by default";

    config.Clock = true;
    init_clock();
    ASSERT_TRUE(clock_shown());
    // The 12-hour clock takes the last six cells of the row, 74 to 79.
    const std::wstring shown = display_.Text(74, 0, 6);
    EXPECT_TRUE(shown.back() == L'a' || shown.back() == L'p') << utf8(Westring(shown.c_str()));
    EXPECT_EQ(display_.AttrAt(74, 0), 0x30);
    EXPECT_EQ(display_.AttrAt(79, 0), 0x30);
    EXPECT_EQ(display_.Text(73, 0, 1), L"#");  // nothing left of it

    hide_clock();
    EXPECT_FALSE(clock_shown());
    EXPECT_EQ(display_.Text(74, 0, 6), L"######");
    EXPECT_EQ(display_.AttrAt(79, 0), 0x1B);
    EXPECT_EQ(display_.CheckImage(), "");
}

TEST_F(ClockWindowTest, TwentyFourHourClockIsFiveCellsAndFollowsAModeChange) {
    config.Clock = true;
    config.TimeMode = 24;
    config.Colours[ClockColour] = 0x4E;
    init_clock();
    // In 24-hour mode it takes five cells, 75 to 79, so column 74 keeps its '#'.
    EXPECT_EQ(display_.Text(74, 0, 1), L"#");
    EXPECT_EQ(display_.AttrAt(75, 0), 0x4E);

    config.TimeMode = 12;
    update_clock();
    // After the switch to 12-hour mode, update_clock widens it to column 74 in the same colour.
    EXPECT_EQ(display_.AttrAt(74, 0), 0x4E);
    hide_clock();
    EXPECT_EQ(display_.Text(74, 0, 6), L"######");
}

TEST_F(ClockWindowTest, SwitchedOffClockStopsPainting) {
    config.Clock = true;
    init_clock();
    config.Clock = false;
    // These cells are written after the clock is switched off, and update_clock must leave them as
    // they are.
    con_.PutStringAt(74, 0, L"xxxxxx", 0x07);
    update_clock();
    EXPECT_EQ(display_.Text(74, 0, 6), L"xxxxxx");
}

}  // namespace
