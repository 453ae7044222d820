/*
 * Holds the two global panels and the operations on their state: finding the cursor entry,
 * building full paths, dropping a listing, swapping or resetting state, and doubling the entries
 * array.
 */
#include "panels/panel.h"

#include <algorithm>
#include <utility>

#include "tui/win.h"

PANEL panel_base[2];
int currpanel = 0;

namespace qv {

entry* PanelState::current() const {
    const int i = current_index();
    // Null when the panel is empty or the cursor index lies outside count.
    return i >= 0 && i < count ? entries[i] : nullptr;
}

Westring PanelState::full_path(const wchar_t* name) const { return path.AppendBackslash() + name; }

void PanelState::clear_listing() {
    count = 0;
    tagged_count = 0;
    tagged_bytes = 0;
    directory_bytes = 0;
    subdirectories.clear();
    link_targets->DestroyAll();
    // A new pool replaces the old one, so every entry pointer into it is invalid after this.
    pool = std::make_unique<MemoryPool>();
}

}  // namespace qv

PANEL::PANEL() = default;
PANEL::~PANEL() = default;

// The side comes from the address: only panel_base[1] gives 1.
int PANEL::side() const { return this == &panel_base[1] ? 1 : 0; }

void PANEL::swap_state(PANEL& other) { std::swap(state(), other.state()); }

void PANEL::reset_state() { state() = qv::PanelState(); }

namespace qv {

void reset_panels() {
    // The windows go first: each gives back the screen under it.
    for (PANEL& p : panel_base)
        p.window.reset();
    for (PANEL& p : panel_base)
        p.reset_state();
    currpanel = 0;
}

}  // namespace qv

void IncreaseMaxFiles(PANEL* panel) {
    const int grown = panel->capacity * 2;
    std::unique_ptr<entry*[]> larger(new entry*[grown]);
    // Only the count pointers are copied into the array of twice the capacity; the entries stay in
    // the pool.
    std::copy(panel->entries.get(), panel->entries.get() + panel->count, larger.get());
    panel->entries = std::move(larger);
    panel->capacity = grown;
}
