// Column widths of every style, slot placement and frame lines.
#include <gtest/gtest.h>

#include <vector>

#include "panels/columns.h"

using qv::StyleBrief;
using qv::StyleBriefWide;
using qv::StyleFull;
using qv::StyleTree;
using qv::StyleUnix;
using qv::StyleWide;

namespace {

std::vector<int> widths(int style) {
    std::vector<int> out;
    for (int i = 0; i < col_width[style].count; ++i)
        out.push_back(col_width[style].columns[i].current);
    return out;
}

struct ScreenColumns : ::testing::Test {
    void SetUp() override {
        saved_cols = config.cols;
        saved_rows = config.entry_rows;
    }
    void TearDown() override {
        config.cols = saved_cols;
        config.entry_rows = saved_rows;
        resize_columns();
    }
    int saved_cols = 0;
    int saved_rows = 0;
};

TEST_F(ScreenColumns, EightyColumnsGiveTheBaseWidths) {
    config.cols = 80;
    resize_columns();
    EXPECT_EQ(widths(StyleBrief), (std::vector<int>{12, 12, 12}));
    EXPECT_EQ(widths(StyleFull), (std::vector<int>{13, 8, 8, 6}));
    EXPECT_EQ(widths(StyleWide), (std::vector<int>{8, 29}));
    // Brief-Wide has room to spare on 80 columns: it goes to both names.
    EXPECT_EQ(widths(StyleBriefWide), (std::vector<int>{19, 18}));
    EXPECT_EQ(widths(StyleUnix), (std::vector<int>{12, 7, 9, 3, 3}));
}

TEST_F(ScreenColumns, WideScreensGrowColumnsUpToTheirMaximum) {
    config.cols = 160;
    resize_columns();
    // 40 spare columns: the size column stops at 10, date and time never grow.
    EXPECT_EQ(widths(StyleFull), (std::vector<int>{51, 10, 8, 6}));
    for (int style = StyleBrief; style < StyleTree; ++style) {
        int total = col_width[style].count - 1;
        for (int w : widths(style))
            total += w;
        EXPECT_EQ(total, qv::panel_inner_width()) << "style " << style;
    }
}

TEST_F(ScreenColumns, SlotsFillBriefColumnsTopToBottom) {
    config.cols = 80;
    config.entry_rows = 19;
    resize_columns();
    int x = -1, row = -1, width = -1;
    ColInfo(x, row, width, StyleBrief, 25);
    EXPECT_EQ(x, 13);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(width, 12);
    ColInfo(x, row, width, StyleWide, 4);  // the name column of Wide
    EXPECT_EQ(x, 0);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(width, 29);
    ColInfo(x, row, width, StyleTree, 3);
    EXPECT_EQ(width, 38);
    EXPECT_EQ(qv::page_size_for(StyleBrief), 57);
    EXPECT_EQ(qv::page_size_for(StyleBriefWide), 38);
    EXPECT_EQ(qv::page_size_for(StyleUnix), 19);
}

TEST_F(ScreenColumns, LinesJoinAtTheColumnBoundaries) {
    config.cols = 80;
    resize_columns();
    Westring line;
    make_line(StyleFull, line, 0x2500, 0x2534, 0x255F, 0x2562);
    ASSERT_EQ(line.strlen(), 40);
    EXPECT_EQ(line[0], 0x255F);
    EXPECT_EQ(line[14], 0x2534);
    EXPECT_EQ(line[23], 0x2534);
    EXPECT_EQ(line[32], 0x2534);
    EXPECT_EQ(line[39], 0x2562);
    // Brief's boundaries with the Full ones added: each keeps its own.
    make_line(StyleBrief, line, 0x2500, 0x2534, 0x255F, 0x2562);
    make_line(StyleFull, line, 0, 0x252C, 0x255F, 0x2562);
    EXPECT_EQ(line[13], 0x2534);
    EXPECT_EQ(line[26], 0x2534);
    EXPECT_EQ(line[14], 0x252C);
    EXPECT_EQ(line[23], 0x252C);
    // A ┬ over a ┴ becomes a ┼.
    make_line(StyleFull, line, 0x2500, 0x2534, 0x255F, 0x2562);
    make_line(StyleFull, line, 0, 0x252C, 0x255F, 0x2562);
    EXPECT_EQ(line[14], 0x253C);
    // Without a left end the boundaries count from the first inner column.
    make_line(StyleFull, line, 0x2550, 0x2567, 0, 0);
    EXPECT_EQ(line[13], 0x2567);
}

}  // namespace
