/*
 * Tests the screen-size rules in two layers: pure functions that choose the next row count, column
 * count and panel entry rows, then the layout changes run against a console model on a headless
 * display. Each fixture test saves the global config, resets it to defaults, points the global
 * console at its own console and reads the screen size into config; teardown clears that pointer
 * and restores the saved config. A recorded layout logs the console size at each panel removal and
 * rebuild, so a test can check that the panels go before a resize and come back after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/configure.h"
#include "app/screen_size.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "tui/config.h"

using qv::apply_configured_screen;
using qv::ConfigMessages;
using qv::ega_rows;
using qv::entry_rows_for;
using qv::PanelLayout;
using qv::toggle_columns;
using qv::toggled_columns;

namespace {

// The current row count, the Lines setting, and the row count expected next.
struct RowsCase {
    int rows;
    int lines;
    int next;
};

class EgaRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(EgaRowsTest, NextRowCount) {
    const RowsCase& c = GetParam();
    EXPECT_EQ(ega_rows(c.rows, c.lines), c.next) << c.rows << " rows, Lines " << c.lines;
}

INSTANTIATE_TEST_SUITE_P(Table, EgaRowsTest,
                         ::testing::Values(RowsCase{25, 0, 50}, RowsCase{25, 25, 50}, RowsCase{25, 26, 26},
                                           RowsCase{25, 43, 43}, RowsCase{25, 50, 50}, RowsCase{25, 51, 50},
                                           RowsCase{50, 0, 25}, RowsCase{50, 50, 25}, RowsCase{50, 60, 60},
                                           RowsCase{43, 43, 50}, RowsCase{30, 0, 50}, RowsCase{60, 60, 25}));

// With no setting the width swaps between 80 and 132; a setting other than the current width is
// the target, and one equal to it gives 80.
TEST(ToggledColumnsTest, NextColumnCount) {
    EXPECT_EQ(toggled_columns(80, 0), 132);
    EXPECT_EQ(toggled_columns(132, 0), 80);
    EXPECT_EQ(toggled_columns(132, 100), 100);
    EXPECT_EQ(toggled_columns(132, 132), 80);
    EXPECT_EQ(toggled_columns(132, 80), 80);
    EXPECT_EQ(toggled_columns(100, 100), 80);
}

// At 25 rows a full screen leaves 19 entry rows and a half screen 11.
TEST(EntryRowsTest, DependOnFullScreen) {
    EXPECT_EQ(entry_rows_for(25, true), 19);
    EXPECT_EQ(entry_rows_for(25, false), 11);
    EXPECT_EQ(entry_rows_for(50, false), 23);
}

// The panel windows' side of a layout change, recorded with the size the
// console had at each step.
class RecordedLayout : public PanelLayout {
public:
    explicit RecordedLayout(const CConsole& con) : con_(con) {}
    void remove_panels() override { calls.push_back("remove " + size()); }
    void rebuild_panels() override { calls.push_back("rebuild " + size()); }
    std::vector<std::string> calls;

private:
    // Read at call time, so each log line shows the size the console had at that step, such as
    // 80x25.
    std::string size() const { return std::to_string(con_.Cols()) + "x" + std::to_string(con_.Rows()); }
    const CConsole& con_;
};

// The layout changes against a real console model without a window.
class ScreenSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = config;
        qv::set_default_config(config);
        console = &con_;
        // Fills config.rows and config.cols from the console before each test.
        get_screen_size();
    }
    void TearDown() override {
        console = nullptr;
        config = saved_;
    }

    qv::HeadlessDisplay display_;
    CConsole con_{display_};
    qv::Config saved_;
    RecordedLayout panels_{con_};
};

TEST_F(ScreenSizeTest, AltF9TogglesBetween25And50WithoutLines) {
    ASSERT_EQ(config.rows, 25);
    ega_lines(panels_);
    EXPECT_EQ(con_.Rows(), 50);
    EXPECT_EQ(config.rows, 50);
    // 50 rows leave 44 entry rows, as 25 rows leave 19.
    EXPECT_EQ(config.entry_rows, 44);
    ega_lines(panels_);
    EXPECT_EQ(con_.Rows(), 25);
    EXPECT_EQ(config.entry_rows, 19);
    // The panels went before each resize and came back after it.
    EXPECT_EQ(panels_.calls,
              (std::vector<std::string>{"remove 80x25", "rebuild 80x50", "remove 80x50", "rebuild 80x25"}));
}

TEST_F(ScreenSizeTest, AltF9GoesThroughTheLinesSetting) {
    // With Lines set, the toggle steps 25, 43, 50 and back to 25.
    config.Lines = 43;
    ega_lines(panels_);
    EXPECT_EQ(con_.Rows(), 43);
    ega_lines(panels_);
    EXPECT_EQ(con_.Rows(), 50);
    ega_lines(panels_);
    EXPECT_EQ(con_.Rows(), 25);
}

TEST_F(ScreenSizeTest, ColumnToggle) {
    toggle_columns(panels_);
    EXPECT_EQ(con_.Cols(), 132);
    EXPECT_EQ(config.cols, 132);
    toggle_columns(panels_);
    EXPECT_EQ(con_.Cols(), 80);
}

TEST_F(ScreenSizeTest, FullScreenChangesEntryRowsOnly) {
    // The default is full screen, so the first call switches it off without resizing the console.
    full_screen(panels_);
    EXPECT_FALSE(config.FullScreen);
    EXPECT_EQ(config.entry_rows, 11);
    EXPECT_EQ(con_.Rows(), 25);
    EXPECT_EQ(panels_.calls, (std::vector<std::string>{"remove 80x25", "rebuild 80x25"}));
    full_screen(panels_);
    EXPECT_EQ(config.entry_rows, 19);
}

TEST_F(ScreenSizeTest, ConfiguredSizeAndFontReachTheConsole) {
    config.Lines = 30;
    config.Columns = 100;
    apply_configured_screen();
    EXPECT_EQ(con_.Rows(), 30);
    EXPECT_EQ(con_.Cols(), 100);
    // 30 rows leave 24 entry rows.
    EXPECT_EQ(config.entry_rows, 24);

    config.Lines = 0;  // 0 keeps the console's rows
    config.Columns = 90;
    apply_configured_screen();
    EXPECT_EQ(con_.Rows(), 30);
    EXPECT_EQ(con_.Cols(), 90);
}

TEST_F(ScreenSizeTest, ARefusedWindowIsReportedAndTheScreenIs80x25) {
    std::vector<std::string> messages;
    const ConfigMessages collect = [&](const Westring& message, const Westring&) {
        messages.push_back(message.ToUTF8().c_str());
    };
    // The limit fits 100 x 30 cells, so a 200 x 60 window is refused and the fallback size
    // applies.
    display_.SetSurfaceLimit(std::int64_t{100} * 30 * qv::HeadlessDisplay::CellWidth *
                             qv::HeadlessDisplay::CellHeight);
    config.Lines = 60;
    config.Columns = 200;
    apply_configured_screen(collect);
    EXPECT_EQ(messages,
              std::vector<std::string>{"The display refused a window of that size; the screen is 80 x 25"});
    EXPECT_EQ(con_.Cols(), 80);
    EXPECT_EQ(con_.Rows(), 25);
    EXPECT_EQ(config.cols, 80);
    EXPECT_EQ(config.rows, 25);
    EXPECT_EQ(config.entry_rows, 19);
}

TEST_F(ScreenSizeTest, TooSmallSizesAreClampedByTheConsole) {
    // Sizes below the console's minimum come back in config as 80 x 25.
    config.rows = 10;
    config.cols = 20;
    set_lines();
    EXPECT_EQ(config.rows, 25);
    EXPECT_EQ(config.cols, 80);
}

}  // namespace
