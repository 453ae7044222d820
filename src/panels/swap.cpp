#include "panels/swap.h"

#include <utility>

#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel_setup.h"

namespace {

// Every field but the screen window, which belongs to the side.
void swap_contents(PANEL& a, PANEL& b) {
    using std::swap;
    swap(a.path, b.path);
    swap(a.shown_directory, b.shown_directory);
    swap(a.shown_top, b.shown_top);
    swap(a.shown_cursor, b.shown_cursor);
    swap(a.last_directory, b.last_directory);
    swap(a.last_top, b.last_top);
    swap(a.last_cursor, b.last_cursor);
    swap(a.cursor, b.cursor);
    swap(a.top, b.top);
    swap(a.page_size, b.page_size);
    swap(a.visible, b.visible);
    swap(a.read_pending, b.read_pending);
    swap(a.read_since_paint, b.read_since_paint);
    swap(a.was_hidden, b.was_hidden);
    swap(a.pool, b.pool);
    swap(a.entries, b.entries);
    swap(a.capacity, b.capacity);
    swap(a.count, b.count);
    swap(a.tagged_count, b.tagged_count);
    swap(a.tagged_bytes, b.tagged_bytes);
    swap(a.directory_bytes, b.directory_bytes);
    swap(a.subdirectories, b.subdirectories);
    // A cache refills itself from the links on demand.
    a.link_targets.DestroyAll();
    b.link_targets.DestroyAll();
    swap(a.sort_order, b.sort_order);
    swap(a.panel_type, b.panel_type);
    swap(a.style, b.style);
    swap(a.filter, b.filter);
    swap(a.quick_search, b.quick_search);
    swap(a.read_error, b.read_error);
    swap(a.fs_type, b.fs_type);
    swap(a.mount_point, b.mount_point);
    swap(a.case_filter, b.case_filter);
    swap(a.name_shift, b.name_shift);
    swap(a.name_shift_entry, b.name_shift_entry);
    swap(a.archive, b.archive);
    swap(a.tree, b.tree);
}

}  // namespace

void show_panel_window(PANEL& p) {
    if (p.visible)
        make_panel(&p, p.side());
    else
        remove_panel(&p);
}

void swap_panels() {
    swap_contents(panel_base[0], panel_base[1]);
    swap_position_stacks();
    // The settings belong to the sides: a save after the swap must not give
    // each side the other's sort order.
    store_panel_settings(config);
    // Both windows go before either is rebuilt, so neither brings back a
    // piece of the other.
    for (PANEL& p : panel_base)
        remove_panel(&p);
    for (PANEL& p : panel_base)
        show_panel_window(p);
    show_cursor(panel_base, currpanel, true);
}
