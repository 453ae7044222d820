/*
 * Sets up the two panels from the configuration, builds their windows, and writes later sort and
 * style changes back into it. side_settings maps each side to member pointers in Config, so
 * init_panel, set_sort and store_panel_settings reach one side's settings by index. init_panels
 * sets each path, then init_panel reads the panel as a file list and builds its window through
 * make_panel. Sort changes re-sort the panel while keeping the cursor's name, except the unsorted
 * orders, which read the directory again.
 */
#include "panels/panel_setup.h"

#include <memory>

#include "console/keys.h"
#include "core/fsops.h"
#include "core/pathresolve.h"
#include "panels/association.h"
#include "panels/columns.h"
#include "panels/paint.h"
#include "panels/read_panel.h"
#include "panels/sort.h"
#include "tui/clock.h"
#include "tui/title.h"
#include "tui/win.h"

using qv::Config;
using qv::FilesPanel;
using qv::PanelColour;
using qv::PanelTypeCount;
using qv::SortCount;
using qv::SortName;
using qv::SortReverse;
using qv::SortUnsorted;
using qv::StyleCount;
using qv::StyleFull;

namespace {

// Where one side's settings live in the configuration.
struct SideSettings {
    // Member pointers into Config, applied as config.*s.sort, so both sides share one code path.
    int Config::*sort;
    int Config::*style;
    int Config::*type;
    Westring Config::*filter;
    bool Config::*showing;
    Westring Config::*start;
};

const SideSettings side_settings[2] = {
    {&Config::LeftSort, &Config::LeftStyle, &Config::LeftType, &Config::LeftFilter, &Config::LeftShowing,
     &Config::Left},
    {&Config::RightSort, &Config::RightStyle, &Config::RightType, &Config::RightFilter, &Config::RightShowing,
     &Config::Right},
};

// Settings out of range, as from an edited configuration file, fall back to a default; a negative
// style, for example, becomes StyleFull.
int valid_or(int value, int count, int fallback) { return value >= 0 && value < count ? value : fallback; }

Westring start_directory(const Westring& given, const Westring& saved) {
    // The command line's directory wins over the saved one. An empty one, or one that fails
    // ResolvePath, gives way to the working directory, and if that is empty too, to /.
    Westring dir = !given.empty() ? given : saved;
    if (dir.empty() || ResolvePath(dir) != 0)
        dir = QvGetCwd();
    return dir.empty() ? Westring(L"/") : dir;
}

}  // namespace

void resort_keeping_cursor(PANEL& p) {
    // Sorting moves the entries, so the cursor's entry is found again by name, not by pointer or
    // index.
    const entry* e = p.current();
    const Westring name = e != nullptr ? Westring(e->name()) : Westring();
    sort_panel(&p);
    if (e != nullptr)
        goto_fname(&p, name.c_str());
}

void init_panel(PANEL* panel, int side) {
    PANEL& p = *panel;
    const SideSettings& s = side_settings[side];
    p.shown_directory = p.path;
    p.sort_order = valid_or(config.*s.sort, SortCount, SortName);
    p.filter = (config.*s.filter).empty() ? Westring(L"*") : config.*s.filter;
    p.visible = config.*s.showing;
    const int style = valid_or(config.*s.style, StyleCount, StyleFull);
    const int type = valid_or(config.*s.type, PanelTypeCount, FilesPanel);

    // Read as a file list first, so that the panel has entries whatever it shows.
    p.style = StyleFull;
    p.panel_type = FilesPanel;
    p.page_size = qv::page_size_for(style);
    read_panel(&p);
    p.style = style;
    p.panel_type = type;
    p.page_size = qv::page_size_for(style);
    if (p.is_tree()) {
        p.read_pending = true;  // the tree is read and built when it shows
        return;
    }
    // A hidden panel gets no window now; paint_panels builds it when the panel shows.
    if (p.visible)
        make_panel(&p, side);
}

void make_panel(PANEL* panel, int side) {
    PANEL& p = *panel;
    if (side == 1)
        hide_clock();  // the clock sits in the right panel's frame
    resize_columns();
    // Each panel takes half the columns. With 81 columns, for example, the halves are 40 wide and
    // the right panel spans columns 40 to 79.
    const int half = config.cols / 2;
    const int x1 = side * half;
    const int attr = config.Colours[PanelColour];
    // The old window is released before the new one is made, so the two never exist at once.
    p.window.reset();
    p.window = std::make_unique<Win>(x1, 0, x1 + half - 1, config.entry_rows + 3, attr, attr, 1);
    p.was_hidden = false;
    // A panel left unread by init_panel, such as a tree, is read now that it shows.
    if (p.read_pending && p.visible)
        read_panel(&p);
    paint_panel(&p);
}

void remove_panel(PANEL* panel) { panel->window.reset(); }

namespace qv {

// Orders below SortReverse are the plain ones; adding or subtracting SortReverse flips between an
// order and its reverse.
int reversed_sort(int sort) { return sort >= SortReverse ? sort - SortReverse : sort + SortReverse; }

}  // namespace qv

void set_sort(PANEL* panel, int sort) {
    PANEL& p = *panel;
    p.sort_order = valid_or(sort, SortCount, SortName);
    // The side's setting is updated at once, so the order is saved even for a tree panel, which is
    // not sorted.
    config.*side_settings[p.side()].sort = p.sort_order;
    if (p.is_tree())
        return;
    // sort_order % SortReverse gives the base order, so the plain and reversed unsorted orders
    // both read the directory again.
    if (p.sort_order % SortReverse == SortUnsorted)
        read_panel(&p);  // the listing order only the directory knows
    else
        resort_keeping_cursor(p);
    paint_panel(&p);
}

namespace qv {

void set_style(PANEL* panel, int style) {
    PANEL& p = *panel;
    const bool tree_before = p.is_tree();
    p.style = valid_or(style, StyleCount, StyleFull);
    p.page_size = page_size_for(p.style);
    // Only a change into or out of the tree reads the panel again. Between list styles the entries
    // stay and only the page size changes.
    if (tree_before != p.is_tree())
        read_panel(&p);
    // A panel without a window yet is painted when make_panel builds it.
    if (p.visible && p.window)
        paint_panel(&p);
}

void init_panels(const Westring& left_dir, const Westring& right_dir) {
    resize_columns();
    const Westring* given[2] = {&left_dir, &right_dir};
    for (int side = 0; side < 2; ++side)
        panel_base[side].path = start_directory(*given[side], config.*side_settings[side].start);
    // Any StartupSide other than R or r starts on the left.
    currpanel = config.StartupSide == L'R' || config.StartupSide == L'r' ? 1 : 0;
    for (int side = 0; side < 2; ++side)
        init_panel(&panel_base[side], side);
    set_title();
    show_cursor(panel_base, currpanel, true);
}

void paint_panels() {
    for (int side = 0; side < 2; ++side) {
        PANEL& p = panel_base[side];
        if (!p.visible)
            continue;
        if (!p.window)
            make_panel(&p, side);
        else
            paint_panel(&p);
    }
}

bool panel_sort_key(int key) {
    // The keys are listed in sort-order sequence from SortName to SortUnsorted, because the loop
    // below indexes this table by order.
    static const int sort_keys[] = {kbCtrlF3, kbCtrlF4, kbCtrlF5, kbCtrlF6, kbCtrlF7};
    PANEL& p = current_panel();
    for (int order = SortName; order <= SortUnsorted; ++order) {
        if (key == sort_keys[order]) {
            set_sort(&p, order);
            return true;
        }
    }
    if (key == kbCtrlF8) {
        set_sort(&p, reversed_sort(p.sort_order));
        return true;
    }
    return false;
}

void store_panel_settings(Config& cfg) {
    for (int side = 0; side < 2; ++side) {
        const PANEL& p = panel_base[side];
        const SideSettings& s = side_settings[side];
        cfg.*s.showing = p.visible;
        cfg.*s.style = p.style;
        cfg.*s.type = p.panel_type;
        cfg.*s.filter = p.filter;
        cfg.*s.sort = p.sort_order;
    }
}

}  // namespace qv
