#include "panels/panel.h"

#include <algorithm>

#include "tui/win.h"

PANEL panel_base[2];
int currpanel = 0;
bool panel_title_disabled = false;

PANEL::PANEL() : pool(std::make_unique<MemoryPool>()), entries(new entry*[InitialCapacity]) {}

PANEL::~PANEL() = default;

entry* PANEL::current() const {
    const int i = current_index();
    return i >= 0 && i < count ? entries[i] : nullptr;
}

int PANEL::side() const { return this == &panel_base[1] ? 1 : 0; }

Westring PANEL::full_path(const wchar_t* name) const { return path.AppendBackslash() + name; }

void PANEL::clear_listing() {
    count = 0;
    tagged_count = 0;
    tagged_bytes = 0;
    directory_bytes = 0;
    subdirectories.clear();
    link_targets.DestroyAll();
    pool = std::make_unique<MemoryPool>();
}

void IncreaseMaxFiles(PANEL* panel) {
    const int grown = panel->capacity * 2;
    std::unique_ptr<entry*[]> larger(new entry*[grown]);
    std::copy(panel->entries.get(), panel->entries.get() + panel->count, larger.get());
    panel->entries = std::move(larger);
    panel->capacity = grown;
}
