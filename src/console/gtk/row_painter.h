// Draws rows of cells into the console's back buffer with Pango, one layout
// per row segment, keeping every glyph on its cell: the glyph advances are
// set to the cell width, so a character that a fallback font draws (box
// drawing, CJK) cannot push the rest of the row sideways.
#pragma once

#include <gdkmm/gc.h>
#include <gdkmm/pixmap.h>
#include <pangomm/context.h>
#include <pangomm/fontdescription.h>

#include <string>

#include "console/display.h"

class RowPainter {
public:
    // Cell size and baseline of the font in this Pango context.
    void SetFont(const Glib::RefPtr<Pango::Context>& context, const std::string& family, int points);
    CellMetrics Metrics() const { return cell_; }
    void SetPalette(const Rgb16 (&palette)[16]);

    void DrawRow(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int x, int y,
                 const ScreenCell* cells, int count, const CursorMark* cursor) const;

private:
    void DrawBackgrounds(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int px,
                         int py, const ScreenCell* cells, int count) const;
    void DrawText(const Glib::RefPtr<Gdk::Pixmap>& pixmap, const Glib::RefPtr<Gdk::GC>& gc, int px, int py,
                  const ScreenCell* cells, int count) const;
    void SetColour(const Glib::RefPtr<Gdk::GC>& gc, int colour) const;

    Glib::RefPtr<Pango::Context> context_;
    Pango::FontDescription font_;
    CellMetrics cell_{8, 16};
    int baseline_ = 12;
    Rgb16 palette_[16] = {};
};
