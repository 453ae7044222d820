// Rows laid out the way the window draws them, in a Pango context of the
// cairo font map (no display needed): every cell's glyphs stand at the
// cell's own column, in logical order, whatever the script.
#include "console/gtk/row_layout.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "console/gtk/cell_font.h"

namespace {

struct PlacedGlyph {
    int cell;
    int x;  // Pango units from the row's left edge
    PangoGlyph glyph;
    int attr;
};

class RowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        font_ = std::make_unique<qv::CellFont>(context_, "DejaVu Sans Mono", 12);
        cell_ = font_->Cell().width * PANGO_SCALE;
    }
    void TearDown() override {
        font_.reset();
        g_object_unref(context_);
    }

    static std::vector<ScreenCell> Cells(const std::wstring& text, int attr = 0x07) {
        std::vector<ScreenCell> cells;
        for (wchar_t c : text)
            cells.emplace_back(c, attr);
        return cells;
    }

    // Every glyph of the row where the renderer puts it: each run starts at
    // its cell and the pen moves on by the glyph widths.
    std::vector<PlacedGlyph> Place(const std::vector<ScreenCell>& cells) {
        qv::LayOutRow(*font_, cells.data(), static_cast<int>(cells.size()), layout_);
        std::vector<PlacedGlyph> placed;
        for (const qv::GlyphRun& run : layout_.runs) {
            int pen = run.cell * cell_;
            PangoGlyphString glyphs = layout_.GlyphString(run);
            for (int g = 0; g < glyphs.num_glyphs; ++g) {
                const PangoGlyphInfo& info = glyphs.glyphs[g];
                placed.push_back(
                    {glyphs.log_clusters[g], pen + info.geometry.x_offset, info.glyph, run.attr});
                pen += info.geometry.width;
            }
        }
        return placed;
    }

    // The first glyph of c shaped on its own.
    PangoGlyph GlyphOf(wchar_t c) { return font_->GlyphsOf(font_->ShapeOf(c))[0].glyph; }

    PangoContext* context_ = nullptr;
    std::unique_ptr<qv::CellFont> font_;
    int cell_ = 0;
    qv::RowLayout layout_;
};

TEST_F(RowLayoutTest, EveryCharacterStandsInItsOwnCellInLogicalOrder) {
    const std::wstring rows[] = {
        L"ab \x05E9\x05DC\x05D5\x05DD.txt  1,024 12-05-24",  // Hebrew name in a panel line
        L"x\x202Etxt.exe \x2502 12:00",                      // an override that reached the painter
        L"\x0645\x0631\x062D\x0628\x0627 \x2551 abc",        // Arabic: isolated forms, no joining
        L"(\x05D0) [\x05D1]",                                // brackets are not mirrored
        L"\x2554\x2550\x2557 \x5199\x771F z",                // frames and a character without a glyph
    };
    for (const std::wstring& text : rows) {
        SCOPED_TRACE("row " + std::to_string(&text - rows));
        std::vector<ScreenCell> cells = Cells(text);
        std::vector<PlacedGlyph> placed = Place(cells);
        std::vector<int> glyphs_in_cell(text.size(), 0);
        for (const PlacedGlyph& p : placed) {
            ASSERT_GE(p.cell, 0);
            ASSERT_LT(p.cell, static_cast<int>(text.size()));
            EXPECT_GE(p.x, p.cell * cell_) << "cell " << p.cell;
            EXPECT_LT(p.x, (p.cell + 1) * cell_) << "cell " << p.cell;
            if (glyphs_in_cell[static_cast<std::size_t>(p.cell)]++ == 0) {
                EXPECT_EQ(p.glyph, GlyphOf(text[static_cast<std::size_t>(p.cell)])) << "cell " << p.cell;
            }
        }
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(glyphs_in_cell[i] > 0, text[i] != L' ') << "cell " << i;
    }
}

TEST_F(RowLayoutTest, RunsFollowTheColoursAndPassOverBlanks) {
    std::vector<ScreenCell> cells = Cells(L"ab  cd   e");
    cells[4].attr = cells[5].attr = 0x1E;
    std::vector<PlacedGlyph> placed = Place(cells);
    ASSERT_EQ(layout_.runs.size(), 3u);
    EXPECT_EQ(layout_.runs[0].cell, 0);
    EXPECT_EQ(layout_.runs[0].count, 2);  // "ab", the blanks after need no glyph
    EXPECT_EQ(layout_.runs[1].cell, 4);
    EXPECT_EQ(layout_.runs[1].attr, 0x1E);
    EXPECT_EQ(layout_.runs[2].cell, 9);
    ASSERT_EQ(placed.size(), 5u);
    const int expected_cells[] = {0, 1, 4, 5, 9};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].cell, expected_cells[i]);
        EXPECT_GE(placed[i].x, expected_cells[i] * cell_);
        EXPECT_LT(placed[i].x, (expected_cells[i] + 1) * cell_);
    }
    EXPECT_TRUE(Place(Cells(L"     ")).empty());
}

TEST_F(RowLayoutTest, ACombiningMarkIsDrawnWithItsBaseAndTheRestStaysInPlace) {
    std::vector<PlacedGlyph> placed = Place(Cells(L"e\x0301x"));
    ASSERT_GE(placed.size(), 2u);
    for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
        EXPECT_EQ(placed[i].cell, 0);
        EXPECT_LT(placed[i].x, cell_);
    }
    EXPECT_EQ(placed.back().cell, 2);
    EXPECT_EQ(placed.back().glyph, GlyphOf(L'x'));
    EXPECT_GE(placed.back().x, 2 * cell_);
    EXPECT_LT(placed.back().x, 3 * cell_);
}

}  // namespace
