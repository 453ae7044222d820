// The tree model and its file: what is written reads back as the same
// tree, and no damaged or foreign file gives anything but an empty tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "panels/tree.h"
#include "panels/tree_file.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/config.h"

namespace {

// The device number goes into each tree key and into the file header. header() spells these same
// four bytes lowest first. A file that starts with other bytes is rejected as another device's.
constexpr std::uint32_t Device = 0x01020304;

// A tree made of paths, as the tests describe trees.
std::unique_ptr<CTree> tree_of(std::initializer_list<const wchar_t*> paths) {
    // The tree must be valid to be written. It is sorted so that children come in name order,
    // which the expected file bytes depend on (etc before usr, bin before lib).
    auto tree = std::make_unique<CTree>(TTreeKey{'/', Device});
    for (const wchar_t* p : paths)
        tree->AddPath(Westring(p));
    tree->valid = true;
    tree->Sort();
    return tree;
}

// The tree as lines "depth name", pre-order.
void describe(const TREENODE* node, std::string& out) {
    // Writes the node, then recurses over its first child and that child's next siblings, giving
    // pre-order.
    out += std::to_string(node->depth) + " " + utf8(node->name) + "\n";
    for (const TREENODE* c = node->child; c; c = c->next)
        describe(c, out);
}
// A null root describes as the empty string.
std::string describe(const TREENODE* root) {
    std::string out;
    if (root)
        describe(root, out);
    return out;
}

std::string header() { return std::string("\x04\x03\x02\x01", 4); }

class TreeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Defaults come first so that only TreeDir differs: it points Write and Load at
        // qv2tree.dat inside the scratch directory.
        qv::set_default_config(config);
        config.TreeDir = Westring(dir.path().c_str());
    }
    ScratchDir dir{"qv-tree-file"};
};

TEST_F(TreeFileTest, FileHoldsDeviceAndPreOrderRecords) {
    const auto tree = tree_of({L"/usr/lib", L"/usr/bin", L"/etc"});
    // After the header comes one record per node in pre-order: a depth byte counting from '0' at
    // the root, then the name, then a newline. For example, /usr/bin becomes "2bin".
    EXPECT_EQ(tree_file_bytes(*tree), header() + "0/\n1etc\n1usr\n2bin\n2lib\n");
}

TEST_F(TreeFileTest, WrittenTreeLoadsBackTheSame) {
    auto tree = tree_of({L"/a/b/c", L"/a/d", L"/\u00e9t\u00e9/x", L"/z"});
    tree->transient = false;
    ASSERT_TRUE(tree->Write());
    const std::string file = dir / "qv2tree.dat";
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The written file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CTree loaded(TTreeKey{'/', Device});
    ASSERT_TRUE(loaded.Load());
    EXPECT_TRUE(loaded.valid);
    EXPECT_EQ(describe(loaded.root.get()), describe(tree->root.get()));
    // A tree loaded from the same device's file gives the same pre-order description, non-ASCII
    // names included, and Find works on it.
    EXPECT_EQ(utf8(treeFullPath(loaded.Find(Westring(L"/a/b/c")))), "/a/b/c");
}

TEST_F(TreeFileTest, NamesThatCannotBeARecordAreLeftOutWithTheirSubtrees) {
    auto tree =
        tree_of({L"/ok", L"/bad\nname/below", L"/cr\rname", std::wstring(300, L'n').insert(0, L"/").c_str()});
    // A name holding a newline or carriage return, or 300 characters long, is left out. So is
    // everything below it, which is why "below" is absent.
    EXPECT_EQ(tree_file_bytes(*tree), header() + "0/\n1ok\n");
}

TEST_F(TreeFileTest, TransientOrInvalidTreesAreNotWritten) {
    auto tree = tree_of({L"/a"});
    // Write reports success even though it writes nothing: first for the transient tree tree_of
    // returns, then for a valid flag that is false. No file appears.
    ASSERT_TRUE(tree->Write());  // transient
    tree->transient = false;
    tree->valid = false;
    ASSERT_TRUE(tree->Write());
    EXPECT_FALSE(std::filesystem::exists(dir / "qv2tree.dat"));
}

TEST_F(TreeFileTest, DamagedOrForeignFilesGiveAnEmptyInvalidTree) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short header", "\x04\x03"},
        {"other device", std::string("\x05\x03\x02\x01", 4) + "0/\n1a\n"},
        {"header only", header()},
        {"depth byte too high", header() + "0/\n1a\np\n"},
        {"depth byte too low", header() + "0/\n/a\n"},
        {"level skipped", header() + "0/\n1a\n3b\n"},
        {"second root", header() + "0/\n1a\n0b\n"},
        {"first record not the root", header() + "1a\n"},
        {"unterminated record", header() + "0/\n1a"},
        {"record too long", header() + "0/\n1" + std::string(400, 'x') + "\n"},
        {"slash in a name", header() + "0/\n1a/b\n"},
        {"dot-dot name", header() + "0/\n1..\n"},
        {"empty name", header() + "0/\n1\n"},
        {"carriage return", header() + "0/\n1a\r\n"},
        {"NUL in a name", header() + "0/\n1a" + std::string(1, '\0') + "b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For each case the parser returns null. Loading the same bytes from the file fails and
        // leaves an invalid tree holding only the root "/". A header alone is rejected, so a root
        // record is required.
        EXPECT_EQ(parse_tree_file(c.bytes, Device), nullptr);
        write_file(dir / "qv2tree.dat", c.bytes);
        CTree tree(TTreeKey{'/', Device});
        EXPECT_FALSE(tree.Load());
        EXPECT_FALSE(tree.valid);
        EXPECT_EQ(describe(tree.root.get()), "0 /\n");
    }
}

TEST_F(TreeFileTest, RecordsLinkByDepth) {
    // A record one level deeper becomes the child of the record before it. One at an equal or
    // shallower depth becomes the next sibling at its own level. So d (depth 2 after c at 3) is
    // b's sibling under a.
    const auto root = parse_tree_file(header() + "0/\n1a\n2b\n3c\n2d\n1e\n2f\n", Device);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(describe(root.get()), "0 /\n1 a\n2 b\n3 c\n2 d\n1 e\n2 f\n");
    const TREENODE* d = root->child->child->next;
    EXPECT_EQ(utf8(treeFullPath(d)), "/a/d");
}

TEST_F(TreeFileTest, NewNodesFollowTheExpandedTreesSetting) {
    for (bool expanded : {false, true}) {
        config.ExpandedTrees = expanded;
        const auto root = parse_tree_file(header() + "0/\n1a\n", Device);
        ASSERT_NE(root, nullptr);
        // The root comes back expanded under either setting. Only nodes below it take
        // ExpandedTrees.
        EXPECT_TRUE(root->expanded);
        EXPECT_EQ(root->child->expanded, expanded);
    }
}

TEST(TreeModel, FindAndSearch) {
    const auto tree = tree_of({L"/home/ann/src", L"/usr/src/linux", L"/usr/Share"});
    // Find wants an absolute path and accepts a trailing slash. It matches case only when the
    // second argument is true, and the relative "usr" finds nothing.
    EXPECT_EQ(tree->Find(Westring(L"/")), tree->root.get());
    EXPECT_NE(tree->Find(Westring(L"/usr/src/")), nullptr);
    EXPECT_EQ(tree->Find(Westring(L"/usr/share")), nullptr);
    EXPECT_NE(tree->Find(Westring(L"/usr/share"), true), nullptr);
    EXPECT_EQ(tree->Find(Westring(L"usr")), nullptr);

    Westring found;
    // Search matches the tail of a path, which may span several components ("src/linux").
    // Depth-first in sorted order, /home/ann/src is met before /usr/src. The last argument lets
    // "share" find Share.
    ASSERT_TRUE(tree->Search(Westring(L"src"), found));
    EXPECT_EQ(utf8(found), "/home/ann/src");  // depth first, sorted order
    ASSERT_TRUE(tree->Search(Westring(L"src/linux"), found));
    EXPECT_EQ(utf8(found), "/usr/src/linux");
    EXPECT_FALSE(tree->Search(Westring(L"share"), found));
    ASSERT_TRUE(tree->Search(Westring(L"share"), found, true));
    EXPECT_EQ(utf8(found), "/usr/Share");
}

TEST(TreeModel, ExpandBranchKeepsTheRootOpen) {
    const auto tree = tree_of({L"/a/b", L"/c"});
    // Collapsing from the root closes every node below it but keeps the root itself open.
    // Expanding /a then opens its subtree again.
    expand_branch(tree->root.get(), false);
    EXPECT_TRUE(tree->root->expanded);
    EXPECT_FALSE(tree->Find(Westring(L"/a"))->expanded);
    EXPECT_FALSE(tree->Find(Westring(L"/a/b"))->expanded);
    expand_branch(tree->Find(Westring(L"/a")), true);
    EXPECT_TRUE(tree->Find(Westring(L"/a/b"))->expanded);
}

TEST(TreeModel, PathsStopAtTheDeepestLevel) {
    CTree tree(TTreeKey{'/', Device});
    Westring path;
    // MaxTreeDepth levels are accepted. One level more makes AddPath return null.
    for (int i = 0; i < MaxTreeDepth; ++i)
        path += L"/d";
    ASSERT_NE(tree.AddPath(path), nullptr);
    EXPECT_EQ(tree.AddPath(path + L"/deeper"), nullptr);
}

}  // namespace
