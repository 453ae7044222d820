// The tree beside the panels: what a scan finds, the rows of a tree panel,
// how the tree follows the directories the panels read, and the moves and
// searches the tree does on its own.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "console/keys.h"
#include "test_navigation_fixture.h"
#include "tree_fixture.h"

namespace {

// Builds seven directories under root_ (a, a/b, a/b/c, a/d, e, .hidden, .hidden/x), a file a/file
// and two symlinks: "link" to a by absolute path and a/b/up climbing back to root_, so a scan that
// followed either would repeat or loop. Tree files go to the separate files_ directory.
class TreePanelTest : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        // ASSERT in SetUp stops the test before anything is made in a scratch directory that does
        // not exist.
        ASSERT_TRUE(root_.ok() && files_.ok());
        for (const char* d : {"a", "a/b", "a/b/c", "a/d", "e", ".hidden", ".hidden/x"})
            MakeDir(root_ / d);
        write_file(root_ / "a/file", "12345");
        symlink((root_ / "a").c_str(), (root_ / "link").c_str());
        symlink("../..", (root_ / "a/b/up").c_str());
    }
    void TearDown() override {
        PanelScreenTest::TearDown();
        // The tree set is global, so clearing it keeps one test's seeded tree out of the next.
        TreeSet.Clear();
    }

    // The tree of "/" holding only root_'s subtree and the path down to it, written as a tree file
    // in files_.
    CTree& Seed() { return seeded_tree(root_.path(), files_.path()); }
    TREENODE* Node(const std::string& relative) {
        // nullptr both when the left panel has no tree and when the path is not in it.
        return panel_tree(Left()) ? panel_tree(Left())->Find(W(relative)) : nullptr;
    }
    Westring W(const std::string& relative) const {
        // The empty string gives root_ itself; "a/b" gives root_/a/b.
        return Westring((root_.path() + (relative.empty() ? "" : "/" + relative)).c_str());
    }
    std::set<std::string> Below(CTree& tree, const std::string& relative) {
        // Absolute UTF-8 paths of every node below the given one, so the set compares directly
        // with find's output.
        std::set<std::string> paths;
        node_paths(tree.Find(W(relative)), paths);
        return paths;
    }
    // Left on root as a file list, right showing the tree.
    void OpenTreeBeside(const std::string& left = "") {
        // Seeding first gives both panels the already built tree of root_.
        Seed();
        Open(0, left.empty() ? root_.path() : root_ / left);
        Open(1, root_.path(), qv::StyleTree);
    }
    std::wstring CurrentPath(PANEL& p) {
        const entry* e = p.current();
        // Empty when the panel has no current entry.
        return e ? std::wstring(tree_row_path(p, *e).c_str()) : L"";
    }

    // Routes the panels' tree requests to the real tree code for the whole test.
    TreeLayers tree_layers;
    ScratchDir root_{"qv-tree"};
    ScratchDir files_{"qv-tree-file"};
};

TEST_F(TreePanelTest, ScanFindsWhatFindFindsAndFollowsNoLink) {
    CTree& tree = Seed();
    // find -type d does not follow symlinks, so it lists the seven real directories and neither
    // link.
    const std::set<std::string> found = command_lines("find '" + root_.path() + "' -mindepth 1 -type d");
    EXPECT_EQ(Below(tree, ""), found);
    EXPECT_EQ(found.size(), 7u);
    EXPECT_EQ(tree.Find(W("link")), nullptr);
    EXPECT_EQ(tree.Find(W("a/b/up")), nullptr);
}

// Binding root_ onto a/loop makes the tree contain itself; the scan must keep loop as a childless
// node. Unmounted right after Seed, so only the scan sees the loop; 8 is the seven directories
// plus a/loop.
TEST_F(TreePanelTest, ABindMountLoopEndsTheScan) {
    MakeDir(root_ / "a/loop");
    if (mount(root_.path().c_str(), (root_ / "a/loop").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mounts need root";
    CTree& tree = Seed();
    umount2((root_ / "a/loop").c_str(), MNT_DETACH);
    const TREENODE* loop = tree.Find(W("a/loop"));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->child, nullptr);
    EXPECT_EQ(Below(tree, "").size(), 8u);
}

TEST_F(TreePanelTest, RowsCarryDepthAndTheLinesOfTheLevelsAbove) {
    OpenTreeBeside();
    PANEL& tree_panel = Right();
    // The rows from "/" down to the scratch directory, then its subtree in
    // name order.
    std::vector<std::wstring> names;
    // Rows at top's depth or shallower are the path from "/" down to root_; deeper rows are
    // root_'s subtree.
    TREENODE* top = panel_tree(Left())->Find(W(""));
    for (int i = 0; i < tree_panel.count; ++i)
        if (tree_panel.entries[i]->size_known > top->depth)
            names.push_back(tree_panel.entries[i]->name());
    // ".hidden" comes first because '.' sorts before letters, and each node's children follow it
    // directly.
    EXPECT_EQ(names, (std::vector<std::wstring>{L".hidden", L"x", L"a", L"b", L"c", L"d", L"e"}));
    const int a = IndexOf(tree_panel, L"a");
    const int b = IndexOf(tree_panel, L"b");
    const entry& row_b = *tree_panel.entries[b];
    // size_known holds the row depth: b is root_ -> a -> b, two below top; size holds one bit per
    // level that still has a sibling to come.
    EXPECT_EQ(row_b.size_known, top->depth + 2);
    // "a" has a sibling after it ("e"), "b" one after it ("d").
    EXPECT_TRUE(row_b.size & (std::uint64_t{1} << (top->depth + 1)));
    EXPECT_TRUE(row_b.size & (std::uint64_t{1} << (top->depth + 2)));
    // d is the last child of a, so the bit of its own level is clear.
    EXPECT_FALSE(tree_panel.entries[IndexOf(tree_panel, L"d")]->size &
                 (std::uint64_t{1} << (top->depth + 2)));
    EXPECT_EQ(tree_panel.entries[a]->tree_node, Node("a"));
    // The tree panel opens on the row of the directory the left panel shows.
    EXPECT_EQ(CurrentPath(tree_panel), std::wstring(W("").c_str()));
    EXPECT_TRUE(ScreenHas(L"\u2502 \u251c\u2500b"));  // "a" goes on beside "b"
}

TEST_F(TreePanelTest, TheTreePanelFollowsTheOtherPanel) {
    OpenTreeBeside();
    // Each change_dir on the left moves the tree panel's cursor to the new directory's row.
    change_dir(0, L"a");
    EXPECT_EQ(CurrentPath(Right()), std::wstring(W("a").c_str()));
    change_dir(0, L"b");
    EXPECT_EQ(CurrentPath(Right()), std::wstring(W("a/b").c_str()));
}

TEST_F(TreePanelTest, ReadingADirectoryBringsItsNodeInStep) {
    OpenTreeBeside();
    MakeDir(root_ / "new");
    rmdir((root_ / "e").c_str());
    // Rereading the left panel adds "new" and drops "e" both in the tree and in the tree panel's
    // rows, and rewrites the tree file.
    qv::reread_panel(Left());
    EXPECT_NE(Node("new"), nullptr);
    EXPECT_EQ(Node("e"), nullptr);
    EXPECT_GE(IndexOf(Right(), L"new"), 0);  // the tree panel shows it at once
    EXPECT_LT(IndexOf(Right(), L"e"), 0);
    // The tree file has it too.
    CTree reloaded(file_system_tree_key());
    ASSERT_TRUE(reloaded.Load());
    EXPECT_NE(reloaded.Find(W("new")), nullptr);
}

TEST_F(TreePanelTest, EnterInTheTreeTakesTheOtherPanelThere) {
    OpenTreeBeside();
    make_curr(1);
    Right().top = 0;
    Right().cursor = IndexOf(Right(), L"d");
    // Enter acts on the other panel: the left one goes to root_/a/d.
    Key(kbEnter);
    EXPECT_EQ(utf8(Left().path), root_ / "a/d");
}

TEST_F(TreePanelTest, GreyMinusFoldsAndGreyPlusOpensANode) {
    OpenTreeBeside();
    make_curr(1);
    Right().top = 0;
    Right().cursor = IndexOf(Right(), L"a");
    Key(kbGreyMinus);
    EXPECT_LT(IndexOf(Right(), L"b"), 0);
    // A folded node is drawn with '+' in place of the branch dash.
    EXPECT_TRUE(ScreenHas(L"\u251c+a"));
    Key(kbGreyPlus);
    EXPECT_GE(IndexOf(Right(), L"b"), 0);
    // After Ctrl+GreyMinus, GreyPlus opens a only one level: b shows but c stays hidden.
    Key(kbCtrlGreyMinus);
    Key(kbGreyPlus);  // the children come back folded
    EXPECT_GE(IndexOf(Right(), L"b"), 0);
    EXPECT_LT(IndexOf(Right(), L"c"), 0);
}

TEST_F(TreePanelTest, AltUpAndDownStepBetweenNodesOfOneDepth) {
    OpenTreeBeside();
    make_curr(1);
    Right().top = 0;
    Right().cursor = IndexOf(Right(), L"b");
    Key(kbAltDown);
    EXPECT_EQ(CurrentName(Right()), L"d");
    // Alt+Down looks only at rows of the current depth (2); the next one lies past e at depth 1,
    // so the cursor stays on d.
    Key(kbAltDown);  // the next row of that depth lies beyond the shallower "e"
    EXPECT_EQ(CurrentName(Right()), L"d");
    Key(kbAltUp);
    EXPECT_EQ(CurrentName(Right()), L"b");
}

TEST_F(TreePanelTest, GraftMovesRenamesAndMergesSubtrees) {
    CTree& tree = Seed();
    // graft works on the left panel's tree, so it is pointed at the seeded tree first.
    Left().tree = TreeSet.GetTree(file_system_tree_key());
    // Rename in place.
    graft(Left(), W("a/b"), W("a/bee"));
    EXPECT_EQ(tree.Find(W("a/b")), nullptr);
    ASSERT_NE(tree.Find(W("a/bee/c")), nullptr);
    // Up a level: every depth below follows.
    graft(Left(), W("a/bee"), W("bee"));
    const TREENODE* c = tree.Find(W("bee/c"));
    ASSERT_NE(c, nullptr);
    // Depths are recomputed on a move: bee/c is now two levels below root_.
    EXPECT_EQ(c->depth, tree.Find(W(""))->depth + 2);
    // Into a directory the tree has already: merged, never doubled.
    tree.AddPath(W("e/bee/old"));
    graft(Left(), W("bee"), W("e/bee"));
    const TREENODE* e = tree.Find(W("e"));
    int named_bee = 0;
    for (const TREENODE* n = e->child; n; n = n->next)
        named_bee += n->name == L"bee";
    EXPECT_EQ(named_bee, 1);
    EXPECT_NE(tree.Find(W("e/bee/old")), nullptr);
    EXPECT_NE(tree.Find(W("e/bee/c")), nullptr);
}

TEST_F(TreePanelTest, GraftDropsLevelsDeeperThanATreeHolds) {
    CTree& tree = Seed();
    Left().tree = TreeSet.GetTree(file_system_tree_key());
    const int base = tree.Find(W(""))->depth;
    std::string deep = "e";
    // e is at base+1 and each loop pass adds one x from base+2 up to MaxTreeDepth-1; with base 3
    // and MaxTreeDepth 8, the x's sit at 5, 6 and 7.
    for (int d = base + 2; d < MaxTreeDepth; ++d)
        deep += "/x";
    ASSERT_NE(tree.AddPath(W(deep)), nullptr);
    EXPECT_EQ(tree.Find(W(deep))->depth, MaxTreeDepth - 1);
    graft(Left(), W("a"), W(deep + "/a"));  // a/b/c would land below the deepest level
    const TREENODE* moved = tree.Find(W(deep + "/a"));
    ASSERT_NE(moved, nullptr);
    // a lands at MaxTreeDepth and is kept, but b and c would go deeper and are dropped.
    EXPECT_EQ(moved->depth, MaxTreeDepth);
    EXPECT_EQ(moved->child, nullptr);
}

TEST_F(TreePanelTest, PrefixSeekTakesTheNextMatchAfterTheCurrentRow) {
    OpenTreeBeside();
    CTree& tree = *panel_tree(Right());
    Right().top = 0;
    Right().cursor = IndexOf(Right(), L"a");
    // With the cursor on a, the search starts at the next row, so "d" finds a/d and "B" finds a/b
    // despite case.
    EXPECT_EQ(tree_seek(Right(), tree, Westring(L"d")), Node("a/d"));
    EXPECT_EQ(tree_seek(Right(), tree, Westring(L"B")), Node("a/b"));  // case does not matter
    Right().cursor = IndexOf(Right(), L"e");
    // Nothing after e starts with "a", so the search wraps to the first match in the tree; no
    // match at all gives nullptr.
    EXPECT_EQ(tree_seek(Right(), tree, Westring(L"a")), Node("a"));  // none after: the first in the tree
    EXPECT_EQ(tree_seek(Right(), tree, Westring(L"zzz")), nullptr);
}

}  // namespace
