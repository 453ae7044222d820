#include "console/gtk/cell_font.h"

#include <algorithm>

#include "console/screencell.h"

namespace qv {

CellFont::CellFont(PangoContext* context, const std::string& family, int points)
    : context_(static_cast<PangoContext*>(g_object_ref(context))),
      font_(pango_font_description_from_string(family.c_str())),
      attrs_(pango_attr_list_new()),
      dense_(DenseLimit, Shape{nullptr, 0, -1}) {
    pango_font_description_set_size(font_, points * PANGO_SCALE);
    pango_attr_list_insert(attrs_, pango_attr_font_desc_new(font_));

    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, font_);
    pango_layout_set_text(layout, "A", 1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    cell_ = CellMetrics{std::max(logical.width, 1), std::max(logical.height, 1)};
    baseline_ = PANGO_PIXELS(pango_layout_get_baseline(layout));
    g_object_unref(layout);
}

CellFont::~CellFont() {
    for (PangoFont* font : fonts_)
        g_object_unref(font);
    pango_attr_list_unref(attrs_);
    pango_font_description_free(font_);
    g_object_unref(context_);
}

const CellFont::Shape& CellFont::ShapeOf(wchar_t c) {
    Shape* slot;
    if (c >= 0 && c < DenseLimit) {
        slot = &dense_[static_cast<std::size_t>(c)];
    } else {
        auto found = sparse_.find(c);
        if (found != sparse_.end())
            return found->second;
        slot = &sparse_.emplace(c, Shape{nullptr, 0, -1}).first->second;
    }
    if (slot->count < 0) {
        std::string utf8;
        if (c != L' ')
            AppendValidUtf8(utf8, c);
        *slot = Shaped(utf8, glyphs_);
    }
    return *slot;
}

CellFont::Shape CellFont::ShapeCluster(const wchar_t* chars, int count) {
    std::string utf8;
    for (int i = 0; i < count; ++i)
        AppendValidUtf8(utf8, chars[i]);
    cluster_glyphs_.clear();
    Shape shape = Shaped(utf8, cluster_glyphs_);
    shape.cluster = true;
    return shape;
}

CellFont::Shape CellFont::Shaped(const std::string& utf8, std::vector<PangoGlyphInfo>& into) {
    if (utf8.empty())
        return Shape{};
    // Left to right whatever the script or the locale: the cell's glyphs
    // are placed by their cell, never by the bidirectional algorithm.
    GList* items = pango_itemize_with_base_dir(context_, PANGO_DIRECTION_LTR, utf8.data(), 0,
                                               static_cast<int>(utf8.size()), attrs_, nullptr);
    Shape shape;
    if (items) {
        auto* item = static_cast<PangoItem*>(items->data);
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_full(utf8.data() + item->offset, item->length, utf8.data(), static_cast<int>(utf8.size()),
                         &item->analysis, glyphs);
        shape = Shape{Keep(item->analysis.font), static_cast<int>(into.size()), glyphs->num_glyphs};
        int pen = 0;
        for (int g = 0; g < glyphs->num_glyphs; ++g) {
            PangoGlyphInfo info = glyphs->glyphs[g];
            info.geometry.x_offset += pen;
            pen += info.geometry.width;
            info.geometry.width = 0;
            info.attr.is_cluster_start = g == 0;
            into.push_back(info);
        }
        const int cell = cell_.width * PANGO_SCALE;
        if (pen < cell)
            for (int g = shape.first; g < shape.first + shape.count; ++g)
                into[static_cast<std::size_t>(g)].geometry.x_offset += (cell - pen) / 2;
        pango_glyph_string_free(glyphs);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    if (shape.count == 0)
        shape.font = nullptr;
    return shape;
}

PangoFont* CellFont::Keep(PangoFont* font) {
    if (font && std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end())
        fonts_.push_back(static_cast<PangoFont*>(g_object_ref(font)));
    return font;
}

}  // namespace qv
