// "cd name" for a directory that is not below the panel's: the tree knows
// where it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "exec/run.h"
#include "exec_fixture.h"
#include "panels/tree_fixture.h"

namespace {

class CdTreeTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        ASSERT_TRUE(files_.ok());
        for (const char* d : {"here", "far", "far/away", "far/Projects", "other", "other/away"})
            mkdir((dir / d).c_str(), 0755);
        seeded_tree(dir.path(), files_.path());
        Open(1, dir.path());
        Open(0, dir / "here");
    }
    void TearDown() override {
        ExecTest::TearDown();
        TreeSet.Clear();
    }
    TreeLayers tree_layers;
    ScratchDir files_{"qv-tree-file"};
};

TEST_F(CdTreeTest, ANameTheDirectoryLacksIsLookedUpInTheTree) {
    struct Case {
        const wchar_t* command;
        std::string expected;
        bool refused;
    };
    const Case cases[] = {
        {L"cd away", dir / "far/away", false},              // the first in the tree's order
        {L"cd other/away", dir / "other/away", false},      // a path below a named directory
        {L"cd projects", dir / "far/Projects", false},      // case only when nothing else fits
        {L"cd nowhere", dir / "far/Projects", true},        // unknown everywhere
        {L"cd /nowhere/away", dir / "far/Projects", true},  // an absolute path is taken as written
    };
    for (const Case& c : cases) {
        if (c.refused)
            QueueKeys({kbEnter});  // for "Invalid directory"
        EXPECT_EQ(run(Westring(c.command), 0, Westring(), 0), 0);
        EXPECT_EQ(utf8(Left().path), c.expected) << utf8(Westring(c.command));
    }
    EXPECT_EQ(con->GetEventQueueLen(), 0);  // each refusal showed its message
}

}  // namespace
