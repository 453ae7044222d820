// A panel in Tree style: the tree layer fills its rows,
// the panel draws the branch lines of each row from its line mask and depth.
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "panels/paint.h"
#include "panels/panel_setup.h"
#include "panels/read_panel.h"

namespace {

struct Row {
    const wchar_t* name;
    int depth;
    std::uint64_t mask;
    bool folded;
};

// /, usr (a sibling follows), bin under usr (last), var (last, folded).
const Row rows[] = {
    {L"/", 0, 0, false},
    {L"usr", 1, 0b10, false},
    {L"bin", 2, 0b010, false},
    {L"var", 1, 0b00, true},
};

// A tree layer that shows the rows above.
class TreeLayers : public TestLayers {
public:
    void read_tree_view(PANEL& p) override {
        p.clear_listing();
        for (const Row& r : rows) {
            qv::EntryFields f;
            f.attributes = qv::AttrDirectory;
            f.size = r.mask;
            f.size_known = static_cast<std::uint8_t>(r.depth);
            f.tree_node = const_cast<Row*>(&r);
            p.entries[p.count++] = entry::create_in(*p.pool, f, r.name, std::wcslen(r.name));
        }
    }
    bool tree_row_folded(const entry& e) override { return static_cast<const Row*>(e.tree_node)->folded; }
    Westring tree_row_path(PANEL&, const entry& e) override { return Westring(L"/tree/") + e.name(); }
};

class TreeRows : public ::testing::Test {
protected:
    void SetUp() override {
        standard_screen_config();
        qv::reset_panels();
    }
    void TearDown() override { qv::reset_panels(); }

    HeadlessScreen screen;
    TreeLayers tree;
};

TEST_F(TreeRows, BranchLinesFollowTheMaskAndDepth) {
    PANEL& p = panel_base[0];
    p.path = L"/";
    p.style = qv::StyleTree;
    read_panel(&p);
    ASSERT_EQ(p.count, 4);
    make_panel(&p, 0);
    EXPECT_EQ(screen.text(1, 1, 4), L"/   ");
    EXPECT_EQ(screen.text(1, 2, 6), L"\x251C\x2500usr ");
    EXPECT_EQ(screen.text(1, 3, 8),
              L"\x2502 \x2514\x2500"
              L"bin ");
    EXPECT_EQ(screen.text(1, 4, 6), L"\x2514+var ");
    EXPECT_NE(screen.row(0).find(L" TREE "), std::wstring::npos);
    p.cursor = 2;
    print_status(&p);
    EXPECT_EQ(screen.text(1, 21, 10), L"/tree/bin ");
    // Sorting leaves the tree's order alone.
    set_sort(&p, qv::SortReverse + qv::SortName);
    EXPECT_STREQ(p.entries[1]->name(), L"usr");
    EXPECT_EQ(screen.display().CheckImage(), "");
}

TEST_F(TreeRows, NameShiftScrollsTheCursorsLongName) {
    ScratchTree dir;
    dir.file("a_name_much_longer_than_its_column.txt");
    PANEL& p = panel_base[0];
    p.path = dir.wpath();
    p.style = qv::StyleBrief;
    read_panel(&p);
    make_panel(&p, 0);
    p.cursor = 1;
    show_cursor(panel_base, 0, true);
    p.name_shift = 5;
    show_cursor(panel_base, 0, true);
    EXPECT_EQ(screen.text(1, 2, 12), L"e_much_\x25BA.txt");
    // Never further than the name still fills its field.
    p.name_shift = 100;
    show_cursor(panel_base, 0, true);
    EXPECT_EQ(screen.text(1, 2, 12), L"s_column.txt");
    // On another entry the shift starts again from 0.
    p.cursor = 0;
    show_cursor(panel_base, 0, true);
    EXPECT_EQ(p.name_shift, 0);
}

}  // namespace
