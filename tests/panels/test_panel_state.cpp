// What a panel carries when the two panels change sides, and what a fresh
// panel is: every field of PanelState travels with a swap, the screen
// window stays with its side, and a reset gives the state of a new panel.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "fake_archive.h"
#include "panel_test_support.h"
#include "panels/panel.h"

using qv::EntryFields;
using qv::PanelArchive;
using qv::PanelState;
using qv::PanelTree;
using qv::reset_panels;

namespace {

// Turns a Westring into a std::wstring so that EXPECT_EQ can compare the texts and print both of
// them on a failure.
std::wstring w(const Westring& s) { return s.c_str(); }

// A text of its own for each field and seed.
Westring text(const wchar_t* field, int seed) {
    // For example text(L"/path", 2) gives "/path2", so no two fields and no two seeds share a
    // text.
    return Westring(field) + Westring(std::to_wstring(seed).c_str());
}

// Gives every field of the state a value of its own, different for each
// seed and from a new panel's.
void fill(PanelState& s, int seed) {
    // The numeric fields get n + 1 to n + 14, so seed 1 gives 101 to 114 and seed 2 gives 201 to
    // 214; the ranges never overlap, and a value that was not swapped shows up as the wrong seed.
    const int n = seed * 100;
    s.path = text(L"/path", seed);
    s.shown_directory = text(L"/shown", seed);
    s.shown_top = n + 1;
    s.shown_cursor = n + 2;
    s.last_directory = text(L"/last", seed);
    s.last_top = n + 3;
    s.last_cursor = n + 4;
    s.positions->Store(text(L"/left", seed), n + 5, text(L"name", seed));
    s.cursor = n + 6;
    s.top = n + 7;
    s.page_size = n + 8;
    // The flags are true only for seed 1, so the two panels always hold opposite values and a flag
    // left behind by the swap is caught.
    s.visible = seed == 1;
    s.read_pending = seed == 1;
    s.read_since_paint = seed == 1;
    s.was_hidden = seed == 1;
    EntryFields fields;
    const Westring name = text(L"entry", seed);
    // The entry is made in the state's own pool, so after a swap its name can only be read if the
    // pool moved together with the entries.
    s.entries[0] = entry::create_in(*s.pool, fields, name.c_str(), name.strlen());
    s.count = 1;
    s.capacity = PanelState::InitialCapacity;
    s.tagged_count = n + 9;
    s.tagged_bytes = n + 10;
    s.directory_bytes = n + 11;
    s.subdirectories.add(s.entries[0]->name());
    // Asking for the target of a path that does not exist still leaves one entry in the cache,
    // which expect_filled checks by its count.
    s.link_targets->GetLinkTarget(text(L"/no/such/link", seed));
    s.sort_order = seed;
    s.panel_type = seed == 1 ? qv::InfoPanel : qv::FilesPanel;
    s.style = seed + 1;
    s.filter = text(L"*.", seed);
    s.quick_search = text(L"search", seed);
    s.read_error = n + 12;
    s.fs_type = text(L"fs", seed);
    s.mount_point = text(L"/mnt", seed);
    s.case_filter = seed == 1;
    s.name_shift = n + 13;
    s.name_shift_entry = n + 14;
    // The archive and the tree are new objects for each seed, so their addresses tell the two
    // states apart.
    s.archive = std::make_unique<FakeArchive>(text(L"/archive", seed));
    s.tree = std::make_shared<PanelTree>();
}

// Where the owned parts of a state live, to follow them through a swap.
struct Owned {
    explicit Owned(const PanelState& s)
        : positions(s.positions.get()),
          pool(s.pool.get()),
          entries(s.entries.get()),
          link_targets(s.link_targets.get()),
          archive(s.archive.get()),
          tree(s.tree.get()) {}
    const CPosStack* positions;
    const MemoryPool* pool;
    entry* const* entries;
    const CLinkTargetCache* link_targets;
    const PanelArchive* archive;
    const PanelTree* tree;
};

// Every field holds what fill gave it for seed, and the owned parts are
// those of `owned`.
void expect_filled(const PanelState& s, int seed, const Owned& owned) {
    // Tags every failure below with the seed, since expect_filled runs once for each side of the
    // swap.
    SCOPED_TRACE("the state of seed " + std::to_string(seed));
    const int n = seed * 100;
    EXPECT_EQ(w(s.path), w(text(L"/path", seed)));
    EXPECT_EQ(w(s.shown_directory), w(text(L"/shown", seed)));
    EXPECT_EQ(s.shown_top, n + 1);
    EXPECT_EQ(s.shown_cursor, n + 2);
    EXPECT_EQ(w(s.last_directory), w(text(L"/last", seed)));
    EXPECT_EQ(s.last_top, n + 3);
    EXPECT_EQ(s.last_cursor, n + 4);
    // Compares addresses, so a copy with equal contents would fail here.
    EXPECT_EQ(s.positions.get(), owned.positions);
    // The lookup must succeed before its top is read, hence ASSERT rather than EXPECT.
    ASSERT_NE(s.positions->Find(text(L"/left", seed)), nullptr);
    EXPECT_EQ(s.positions->Find(text(L"/left", seed))->top, n + 5);
    EXPECT_EQ(s.cursor, n + 6);
    EXPECT_EQ(s.top, n + 7);
    EXPECT_EQ(s.page_size, n + 8);
    EXPECT_EQ(s.visible, seed == 1);
    EXPECT_EQ(s.read_pending, seed == 1);
    EXPECT_EQ(s.read_since_paint, seed == 1);
    EXPECT_EQ(s.was_hidden, seed == 1);
    EXPECT_EQ(s.pool.get(), owned.pool);
    EXPECT_EQ(s.entries.get(), owned.entries);
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(std::wstring(s.entries[0]->name()), w(text(L"entry", seed)));
    EXPECT_EQ(s.capacity, PanelState::InitialCapacity);
    EXPECT_EQ(s.tagged_count, n + 9);
    EXPECT_EQ(s.tagged_bytes, std::uint64_t(n + 10));
    EXPECT_EQ(s.directory_bytes, std::uint64_t(n + 11));
    ASSERT_EQ(s.subdirectories.size(), 1u);
    EXPECT_EQ(s.subdirectories[0], s.entries[0]->name());
    EXPECT_EQ(s.link_targets.get(), owned.link_targets);
    EXPECT_EQ(s.link_targets->Count(), 1);
    EXPECT_EQ(s.sort_order, seed);
    EXPECT_EQ(s.panel_type, seed == 1 ? qv::InfoPanel : qv::FilesPanel);
    EXPECT_EQ(s.style, seed + 1);
    EXPECT_EQ(w(s.filter), w(text(L"*.", seed)));
    EXPECT_EQ(w(s.quick_search), w(text(L"search", seed)));
    EXPECT_EQ(s.read_error, n + 12);
    EXPECT_EQ(w(s.fs_type), w(text(L"fs", seed)));
    EXPECT_EQ(w(s.mount_point), w(text(L"/mnt", seed)));
    EXPECT_EQ(s.case_filter, seed == 1);
    EXPECT_EQ(s.name_shift, n + 13);
    EXPECT_EQ(s.name_shift_entry, n + 14);
    EXPECT_EQ(s.archive.get(), owned.archive);
    EXPECT_EQ(w(s.archive->VirtualRoot()), w(text(L"/archive", seed)));
    EXPECT_EQ(s.tree.get(), owned.tree);
}

// Every field as a new panel has it.
void expect_new(const PanelState& s) {
    // A default-constructed state is the yardstick for every field that has a default, so the
    // check follows the defaults instead of repeating their values; fields that are checked
    // directly must be empty or zero.
    const PanelState fresh;
    EXPECT_TRUE(s.path.empty());
    EXPECT_TRUE(s.shown_directory.empty());
    EXPECT_EQ(s.shown_top, fresh.shown_top);
    EXPECT_EQ(s.shown_cursor, fresh.shown_cursor);
    EXPECT_TRUE(s.last_directory.empty());
    EXPECT_EQ(s.last_top, fresh.last_top);
    EXPECT_EQ(s.last_cursor, fresh.last_cursor);
    // A new panel still owns a position stack, a pool, an entries array and a link cache, only
    // empty; the archive and the tree are the parts it has none of.
    ASSERT_NE(s.positions, nullptr);
    EXPECT_EQ(s.positions->Count(), 0);
    EXPECT_EQ(s.cursor, fresh.cursor);
    EXPECT_EQ(s.top, fresh.top);
    EXPECT_EQ(s.page_size, fresh.page_size);
    EXPECT_EQ(s.visible, fresh.visible);
    EXPECT_EQ(s.read_pending, fresh.read_pending);
    EXPECT_EQ(s.read_since_paint, fresh.read_since_paint);
    EXPECT_EQ(s.was_hidden, fresh.was_hidden);
    EXPECT_NE(s.pool, nullptr);
    EXPECT_NE(s.entries, nullptr);
    EXPECT_EQ(s.capacity, fresh.capacity);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.tagged_count, 0);
    EXPECT_EQ(s.tagged_bytes, 0u);
    EXPECT_EQ(s.directory_bytes, 0u);
    EXPECT_EQ(s.subdirectories.size(), 0u);
    ASSERT_NE(s.link_targets, nullptr);
    EXPECT_EQ(s.link_targets->Count(), 0);
    EXPECT_EQ(s.sort_order, fresh.sort_order);
    EXPECT_EQ(s.panel_type, fresh.panel_type);
    EXPECT_EQ(s.style, fresh.style);
    EXPECT_EQ(w(s.filter), w(fresh.filter));
    EXPECT_TRUE(s.quick_search.empty());
    EXPECT_EQ(s.read_error, 0);
    EXPECT_TRUE(s.fs_type.empty());
    EXPECT_TRUE(s.mount_point.empty());
    EXPECT_EQ(s.case_filter, fresh.case_filter);
    EXPECT_EQ(s.name_shift, fresh.name_shift);
    EXPECT_EQ(s.name_shift_entry, fresh.name_shift_entry);
    EXPECT_EQ(s.archive, nullptr);
    EXPECT_EQ(s.tree, nullptr);
}

// The fixture only sets up the standard screen; the tests work on the global panel_base array
// directly.
class PanelStateTest : public ::testing::Test {
protected:
    void SetUp() override { standard_screen_config(); }

    HeadlessScreen screen;
};

TEST_F(PanelStateTest, ASwapCarriesEveryFieldAndLeavesTheWindowsOnTheirSides) {
    PANEL& left = panel_base[0];
    PANEL& right = panel_base[1];
    fill(left, 1);
    fill(right, 2);
    // Each side gets its own window first, so the test can show that swap_state leaves every
    // window on its side while the rest of the state changes sides.
    left.window = std::make_unique<Win>(0, 0, 39, 22, 0x1F, 0x1F, 1);
    right.window = std::make_unique<Win>(40, 0, 79, 22, 0x1F, 0x1F, 1);
    // The owned objects and windows are recorded before the swap, since afterwards the fields hold
    // the other side's.
    const Owned left_owned(left), right_owned(right);
    const Win* left_window = left.window.get();
    const Win* right_window = right.window.get();

    left.swap_state(right);

    // The left panel now holds seed 2's values together with the objects the right panel owned,
    // and the other way round.
    expect_filled(left, 2, right_owned);
    expect_filled(right, 1, left_owned);
    EXPECT_EQ(left.window.get(), left_window);
    EXPECT_EQ(right.window.get(), right_window);
}

TEST_F(PanelStateTest, AResetGivesANewPanel) {
    fill(panel_base[0], 1);
    fill(panel_base[1], 2);
    // The right panel has a window, so reset_panels is seen to drop it as well.
    panel_base[1].window = std::make_unique<Win>(40, 0, 79, 22, 0x1F, 0x1F, 1);

    panel_base[0].reset_state();
    expect_new(panel_base[0]);

    // The current panel is moved to 1 so that reset_panels setting it back to 0 can be observed.
    currpanel = 1;
    reset_panels();
    for (const PANEL& p : panel_base) {
        expect_new(p);
        EXPECT_EQ(p.window, nullptr);
    }
    EXPECT_EQ(currpanel, 0);
}

}  // namespace
