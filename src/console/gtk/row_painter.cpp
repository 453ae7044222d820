#include "console/gtk/row_painter.h"

#include <pangomm/attrlist.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <vector>

#include "console/colour_runs.h"

void RowPainter::SetFont(const Glib::RefPtr<Pango::Context>& context, const std::string& family, int points) {
    context_ = context;
    font_ = Pango::FontDescription(family);
    font_.set_size(points * PANGO_SCALE);
    // The cell is the logical extent of "A"; in a monospaced font every
    // glyph has its advance.
    Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(context_);
    layout->set_font_description(font_);
    layout->set_text("A");
    Pango::Rectangle ink, logical;
    layout->get_pixel_extents(ink, logical);
    cell_ = CellMetrics{std::max(logical.get_width(), 1), std::max(logical.get_height(), 1)};
    baseline_ = PANGO_PIXELS(layout->get_baseline());
}

void RowPainter::SetPalette(const Rgb16 (&palette)[16]) { std::copy(palette, palette + 16, palette_); }

void RowPainter::SetColour(const Glib::RefPtr<Gdk::GC>& gc, int colour) const {
    Gdk::Color c;
    const Rgb16& p = palette_[colour & 0x0F];
    c.set_rgb(p.red, p.green, p.blue);
    gc->set_rgb_fg_color(c);
}

void RowPainter::DrawRow(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int x,
                         int y, const ScreenCell* cells, int count, const CursorMark* cursor) const {
    int px = x * cell_.width, py = y * cell_.height;
    // Nothing drawn for this segment may reach outside it (tall fallback
    // glyphs, a wide glyph in the last cell).
    Gdk::Rectangle clip(px, py, count * cell_.width, cell_.height);
    gc->set_clip_rectangle(clip);
    DrawBackgrounds(pixmap, gc, px, py, cells, count);
    DrawText(pixmap, gc, px, py, cells, count);
    if (cursor && cursor->height > 0) {
        Gdk::Color c;
        c.set_rgb(cursor->white ? 0xFFFF : 0, cursor->white ? 0xFFFF : 0, cursor->white ? 0xFFFF : 0);
        gc->set_rgb_fg_color(c);
        pixmap->draw_rectangle(gc, true, cursor->column * cell_.width, py + cell_.height - cursor->height,
                               cell_.width, cursor->height);
    }
    gdk_gc_set_clip_rectangle(gc->gobj(), nullptr);
}

void RowPainter::DrawBackgrounds(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc,
                                 int px, int py, const ScreenCell* cells, int count) const {
    for (int i = 0; i < count;) {
        int bg = Background(cells[i].attr);
        int j = i + 1;
        while (j < count && Background(cells[j].attr) == bg)
            ++j;
        SetColour(gc, bg);
        pixmap->draw_rectangle(gc, true, px + i * cell_.width, py, (j - i) * cell_.width, cell_.height);
        i = j;
    }
}

namespace {

// Sets each cluster's advance to its characters' cells, so glyph n starts
// at cell n whatever font drew it.  A glyph narrower than its one cell is
// centred in it; a cluster over several cells (a base character with a
// combining mark in the next cell) keeps its glyph in the first.
void SnapToCells(PangoLayoutLine* line, const std::vector<int>& cell_of_byte, int cell_width) {
    for (GSList* l = line->runs; l; l = l->next) {
        auto* run = static_cast<PangoGlyphItem*>(l->data);
        PangoGlyphString* glyphs = run->glyphs;
        int offset = run->item->offset;
        int end = offset + run->item->length;
        for (int g = 0; g < glyphs->num_glyphs; ++g) {
            PangoGlyphGeometry& geometry = glyphs->glyphs[g].geometry;
            bool cluster_start = g == 0 || glyphs->log_clusters[g] != glyphs->log_clusters[g - 1];
            if (!cluster_start) {
                geometry.width = 0;
                continue;
            }
            int first_byte = offset + glyphs->log_clusters[g];
            int next_byte = end;
            for (int h = g + 1; h < glyphs->num_glyphs; ++h)
                if (glyphs->log_clusters[h] != glyphs->log_clusters[g]) {
                    next_byte = offset + glyphs->log_clusters[h];
                    break;
                }
            int cells = cell_of_byte[next_byte] - cell_of_byte[first_byte];
            int width = std::max(cells, 1) * cell_width * PANGO_SCALE;
            if (cells == 1 && geometry.width < width)
                geometry.x_offset += (width - geometry.width) / 2;
            geometry.width = width;
        }
    }
}

}  // namespace

void RowPainter::DrawText(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int px,
                          int py, const ScreenCell* cells, int count) const {
    // The UTF-8 text and, for each byte offset, the cell it starts in; the
    // offsets come from the bytes actually written.
    std::string text;
    std::vector<int> cell_of_byte;
    std::vector<int> byte_of_cell;
    for (int i = 0; i < count; ++i) {
        byte_of_cell.push_back(static_cast<int>(text.size()));
        int n = AppendValidUtf8(text, cells[i].ch);
        cell_of_byte.insert(cell_of_byte.end(), n, i);
    }
    byte_of_cell.push_back(static_cast<int>(text.size()));
    cell_of_byte.push_back(count);

    Pango::AttrList attrs;
    for (const ColourRun& run : SplitColourRuns(cells, count)) {
        const Rgb16& fg = palette_[Foreground(run.attr)];
        Pango::AttrColor colour = Pango::Attribute::create_attr_foreground(fg.red, fg.green, fg.blue);
        colour.set_start_index(byte_of_cell[run.start]);
        colour.set_end_index(byte_of_cell[run.start + run.length]);
        attrs.insert(colour);
    }

    Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(context_);
    layout->set_font_description(font_);
    layout->set_single_paragraph_mode(true);
    layout->set_text(text);
    layout->set_attributes(attrs);
    PangoLayoutLine* line = pango_layout_get_line(layout->gobj(), 0);
    if (!line)
        return;
    SnapToCells(line, cell_of_byte, cell_.width);
    gdk_draw_layout_line(pixmap->gobj(), gc->gobj(), px, py + baseline_, line);
}
