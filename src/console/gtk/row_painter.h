// Draws rows of cells into the console's back buffer: the backgrounds as
// rectangles, then the text as runs of glyphs (RowLayout) through cairo,
// every glyph on its own cell.  The glyphs come from CellFont's cache, so a
// repaint shapes no text.
#pragma once

#include <gdkmm/gc.h>
#include <gdkmm/pixmap.h>
#include <pangomm/context.h>

#include <memory>
#include <string>

#include "console/display.h"
#include "console/gtk/cell_font.h"
#include "console/gtk/row_layout.h"

namespace qv {
class RowPainter {
public:
    // The font family at `points` in this Pango context; the glyphs shaped
    // so far are kept while the font stays the same.
    void SetFont(const Glib::RefPtr<Pango::Context>& context, const std::string& family, int points);
    CellMetrics Metrics() const { return font_ ? font_->Cell() : CellMetrics{8, 16}; }
    void SetPalette(const Rgb16 (&palette)[16]);

    void DrawRow(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int x, int y,
                 const ScreenCell* cells, int count, const CursorMark* cursor);

private:
    void DrawBackgrounds(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int px,
                         int py, const ScreenCell* cells, int count) const;
    void DrawText(const Glib::RefPtr<Gdk::Pixmap>& pixmap, int px, int py, const ScreenCell* cells,
                  int count);
    void SetColour(const Glib::RefPtr<Gdk::GC>& gc, int colour) const;

    std::unique_ptr<CellFont> font_;
    Glib::RefPtr<Pango::Context> context_;
    std::string family_;
    int points_ = 0;
    RowLayout layout_;  // scratch, kept to reuse its memory
    Rgb16 palette_[16] = {};
};
}  // namespace qv
