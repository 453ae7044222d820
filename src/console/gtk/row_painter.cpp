/*
 * Paints a row segment into the back buffer in three layers, with the GC and cairo both clipped to
 * the segment. First come background rectangles drawn through the GC, then the text through cairo
 * on the same pixmap, then the cursor bar. SetFont replaces the CellFont, and with it the cache of
 * shaped glyphs, only when the context, family or size changes. Colours come from the 16-entry
 * palette set by SetPalette.
 */
#include "console/gtk/row_painter.h"

#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace qv {

void RowPainter::SetFont(const Glib::RefPtr<Pango::Context>& context, const std::string& family, int points) {
    // The same font again keeps the cached shapes; a different one discards them along with the
    // old CellFont.
    if (font_ && context == context_ && family == family_ && points == points_)
        return;
    font_ = std::make_unique<CellFont>(context->gobj(), family, points);
    context_ = context;
    family_ = family;
    points_ = points;
}

void RowPainter::SetPalette(const Rgb16 (&palette)[16]) { std::copy(palette, palette + 16, palette_); }

void RowPainter::SetColour(const Glib::RefPtr<Gdk::GC>& gc, int colour) const {
    Gdk::Color c;
    // Only the low four bits pick the entry, so any colour value indexes within the 16.
    const Rgb16& p = palette_[colour & 0x0F];
    c.set_rgb(p.red, p.green, p.blue);
    gc->set_rgb_fg_color(c);
}

void RowPainter::DrawRow(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int x,
                         int y, const ScreenCell* cells, int count, const CursorMark* cursor) {
    const CellMetrics cell = Metrics();
    int px = x * cell.width, py = y * cell.height;
    // Nothing drawn for this segment may reach outside it (tall fallback
    // glyphs, a wide glyph in the last cell).
    Gdk::Rectangle clip(px, py, count * cell.width, cell.height);
    gc->set_clip_rectangle(clip);
    DrawBackgrounds(pixmap, gc, px, py, cells, count);
    DrawText(pixmap, px, py, cells, count);
    // The cursor is a bar cursor->height pixels tall on the cell's bottom edge, white or black. It
    // is drawn last so it covers the text.
    if (cursor && cursor->height > 0) {
        Gdk::Color c;
        c.set_rgb(cursor->white ? 0xFFFF : 0, cursor->white ? 0xFFFF : 0, cursor->white ? 0xFFFF : 0);
        gc->set_rgb_fg_color(c);
        pixmap->draw_rectangle(gc, true, cursor->column * cell.width, py + cell.height - cursor->height,
                               cell.width, cursor->height);
    }
    // The clip is removed because the GC is shared with ScrollPixels and the expose copy, which
    // must not be held to this row.
    gdk_gc_set_clip_rectangle(gc->gobj(), nullptr);
}

void RowPainter::DrawBackgrounds(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc,
                                 int px, int py, const ScreenCell* cells, int count) const {
    const CellMetrics cell = Metrics();
    // Neighbouring cells with the same background share one rectangle. For example, backgrounds 1,
    // 1, 4 give a two-cell rectangle and then a one-cell one.
    for (int i = 0; i < count;) {
        int bg = Background(cells[i].attr);
        int j = i + 1;
        while (j < count && Background(cells[j].attr) == bg)
            ++j;
        SetColour(gc, bg);
        pixmap->draw_rectangle(gc, true, px + i * cell.width, py, (j - i) * cell.width, cell.height);
        i = j;
    }
}

void RowPainter::DrawText(const Glib::RefPtr<Gdk::Pixmap>& pixmap, int px, int py, const ScreenCell* cells,
                          int count) {
    if (!font_)
        return;
    LayOutRow(*font_, cells, count, layout_);
    if (layout_.runs.empty())
        return;
    const CellMetrics cell = font_->Cell();
    // cairo ignores the GC's clip, so the segment is clipped again here.
    cairo_t* cr = gdk_cairo_create(pixmap->gobj());
    cairo_rectangle(cr, px, py, count * cell.width, cell.height);
    cairo_clip(cr);
    for (const GlyphRun& run : layout_.runs) {
        const Rgb16& fg = palette_[Foreground(run.attr)];
        cairo_set_source_rgb(cr, fg.red / 65535.0, fg.green / 65535.0, fg.blue / 65535.0);
        // Each run starts on the baseline at its first cell's column; the widths LayOutRow gave
        // the glyphs step the pen through the cells that follow.
        cairo_move_to(cr, px + run.cell * cell.width, py + font_->Baseline());
        PangoGlyphString glyphs = layout_.GlyphString(run);
        pango_cairo_show_glyph_string(cr, run.font, &glyphs);
    }
    cairo_destroy(cr);
}

}  // namespace qv
