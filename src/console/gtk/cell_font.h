// The console's font as a grid of cells: the cell size and baseline, and
// the glyphs of each character shaped once on its own and kept, placed in
// its cell.  Shaping a character on its own gives it no neighbours to be
// reordered or joined with, so right-to-left scripts keep their logical
// order on the grid.  Pango only: it works on any Pango context, with or
// without a display.
#pragma once

#include <pango/pango.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "console/display.h"

namespace qv {
class CellFont {
public:
    // The glyphs of one cell (GlyphsOf): `count` glyphs, all of width 0
    // with their x offsets measured from the cell's left edge (a glyph
    // narrower than the cell is centred in it).  font is null for a cell
    // that draws nothing (a blank).
    struct Shape {
        PangoFont* font = nullptr;
        int first = 0;
        int count = 0;
        bool cluster = false;  // from ShapeCluster
    };

    // The font family at `points` in `context` (kept referenced).
    CellFont(PangoContext* context, const std::string& family, int points);
    ~CellFont();
    CellFont(const CellFont&) = delete;
    CellFont& operator=(const CellFont&) = delete;

    // The logical extent of "A": in a monospaced font every glyph's advance.
    CellMetrics Cell() const { return cell_; }
    // Pixels from a cell's top to the baseline.
    int Baseline() const { return baseline_; }

    // The glyphs of c alone.
    const Shape& ShapeOf(wchar_t c);
    // The glyphs of a base character with the combining marks after it, all
    // in the base's cell.  Not kept (such clusters are rare): valid until
    // the next ShapeCluster.
    Shape ShapeCluster(const wchar_t* chars, int count);
    // A shape's glyphs; valid until the next ShapeOf or ShapeCluster.
    const PangoGlyphInfo* GlyphsOf(const Shape& shape) const {
        return (shape.cluster ? cluster_glyphs_ : glyphs_).data() + shape.first;
    }

private:
    Shape Shaped(const std::string& utf8, std::vector<PangoGlyphInfo>& into);
    PangoFont* Keep(PangoFont* font);

    PangoContext* context_;
    PangoFontDescription* font_;
    PangoAttrList* attrs_;
    CellMetrics cell_{1, 1};
    int baseline_ = 0;

    // Shapes of the characters below DenseLimit by code point, the rest in
    // a map; count < 0 marks a character not shaped yet.
    static constexpr wchar_t DenseLimit = 0x3000;
    std::vector<Shape> dense_;
    std::unordered_map<wchar_t, Shape> sparse_;
    std::vector<PangoGlyphInfo> glyphs_;
    std::vector<PangoGlyphInfo> cluster_glyphs_;
    std::vector<PangoFont*> fonts_;  // referenced
};
}  // namespace qv
