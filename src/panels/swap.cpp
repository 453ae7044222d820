#include "panels/swap.h"

#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel_setup.h"

namespace qv {

void show_panel_window(PANEL& p) {
    if (p.visible)
        make_panel(&p, p.side());
    else
        remove_panel(&p);
}

}  // namespace qv

void swap_panels() {
    panel_base[0].swap_state(panel_base[1]);
    // The settings belong to the sides: a save after the swap must not give
    // each side the other's sort order.
    qv::store_panel_settings(config);
    // Both windows go before either is rebuilt, so neither brings back a
    // piece of the other.
    for (PANEL& p : panel_base)
        remove_panel(&p);
    for (PANEL& p : panel_base)
        qv::show_panel_window(p);
    show_cursor(panel_base, currpanel, true);
}
