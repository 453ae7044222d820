// A row segment of cells as runs of glyphs ready to draw: one run per
// colour and font, every cell's glyphs at the cell's own column in logical
// order.  Pango only, like CellFont.
#pragma once

#include <pango/pango.h>

#include <vector>

#include "console/gtk/cell_font.h"
#include "console/screencell.h"

namespace qv {
struct GlyphRun {
    PangoFont* font;
    int attr;   // the colour attribute of the run's cells
    int cell;   // the run's first cell, from the segment's left edge
    int first;  // its glyphs in RowLayout::glyphs
    int count;
};

struct RowLayout {
    std::vector<GlyphRun> runs;
    std::vector<PangoGlyphInfo> glyphs;
    // Per glyph, the cell it belongs to (the cell is the cluster).
    std::vector<int> cells;

    // A run's glyphs as a Pango glyph string (pointing into this layout).
    PangoGlyphString GlyphString(const GlyphRun& run);
};

// Lays out count cells.  Blanks draw nothing; a combining mark after a
// character is drawn with it in that character's cell.
void LayOutRow(CellFont& font, const ScreenCell* cells, int count, RowLayout& out);
}  // namespace qv
