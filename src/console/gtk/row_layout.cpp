/*
 * Turns a row segment into glyph runs for RowPainter. LayOutRow walks each colour run from
 * SplitColourRuns, groups a character with the combining marks after it, and gets its shape from
 * CellFont. RowBuilder appends the glyphs, opening a new run when the font or colour changes or
 * after a colour run ends. For every cell passed over it widens the last glyph by one cell width,
 * so a run's advances keep each glyph on its own column.
 */
#include "console/gtk/row_layout.h"

#include "console/colour_runs.h"

namespace qv {

// The string only points into this layout's vectors, so it is valid until the next LayOutRow. Its
// log_clusters hold cell numbers, not byte offsets.
PangoGlyphString RowLayout::GlyphString(const GlyphRun& run) {
    PangoGlyphString string{};
    string.num_glyphs = run.count;
    string.glyphs = glyphs.data() + run.first;
    string.log_clusters = cells.data() + run.first;
    string.space = run.count;
    return string;
}

namespace {

// No combining mark comes before U+0300.
bool IsMark(wchar_t c) { return c >= 0x300 && c <= 0x10FFFF && g_unichar_ismark(static_cast<gunichar>(c)); }

class RowBuilder {
public:
    RowBuilder(CellFont& font, RowLayout& out) : font_(font), out_(out) {}

    // The glyphs of cell `cell` in colour attr.
    void Add(const CellFont::Shape& shape, int cell, int attr) {
        // A blank draws nothing but still widens the open run's last glyph, so the next glyph
        // lands in its own cell.
        if (!shape.font) {
            Advance();
            return;
        }
        if (!run_open_ || out_.runs.back().font != shape.font || out_.runs.back().attr != attr) {
            out_.runs.push_back(GlyphRun{shape.font, attr, cell, static_cast<int>(out_.glyphs.size()), 0});
            run_open_ = true;
        }
        const PangoGlyphInfo* glyphs = font_.GlyphsOf(shape);
        out_.glyphs.insert(out_.glyphs.end(), glyphs, glyphs + shape.count);
        out_.cells.insert(out_.cells.end(), shape.count, cell);
        out_.runs.back().count += shape.count;
        Advance();
    }

    // A cell the open run passes over: its last glyph advances by one more
    // cell, so a run goes on over blanks without a glyph for them.
    void Advance() {
        if (run_open_)
            out_.glyphs.back().geometry.width += font_.Cell().width * PANGO_SCALE;
    }

    void EndRun() { run_open_ = false; }

private:
    CellFont& font_;
    RowLayout& out_;
    bool run_open_ = false;
};

}  // namespace

void LayOutRow(CellFont& font, const ScreenCell* cells, int count, RowLayout& out) {
    out.runs.clear();
    out.glyphs.clear();
    out.cells.clear();
    RowBuilder row(font, out);
    for (const ColourRun& colour : SplitColourRuns(cells, count)) {
        const int end = colour.start + colour.length;
        for (int i = colour.start; i < end;) {
            int marks = 0;
            // Marks are gathered only within this colour run, so a mark in a different colour from
            // its base is shaped alone in its own cell.
            while (i + 1 + marks < end && IsMark(cells[i + 1 + marks].ch))
                ++marks;
            if (marks == 0) {
                row.Add(font.ShapeOf(cells[i].ch), i, colour.attr);
                ++i;
                continue;
            }
            std::vector<wchar_t> cluster;
            for (int k = i; k <= i + marks; ++k)
                cluster.push_back(cells[k].ch);
            row.Add(font.ShapeCluster(cluster.data(), marks + 1), i, colour.attr);
            for (int k = 0; k < marks; ++k)
                row.Advance();
            i += marks + 1;
        }
        row.EndRun();
    }
}

}  // namespace qv
