// The layers above the panels as the program has them today: command lines
// run through the real /bin/sh in a pseudo-terminal on a headless screen,
// a tree panel shows the rows of the directory tree.
#include <gtest/gtest.h>

#include <string>

#include "app/program_layers.h"
#include "exec/environment.h"
#include "panels/panel.h"
#include "panels/tree_fixture.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/tui_fixture.h"

namespace {

struct CommandCase {
    const wchar_t* command;
    int status;
};

class ProgramLayersTest : public TuiTest {
protected:
    void SetUp() override {
        TuiTest::SetUp();
        SessionEnv.Clear();
        SessionEnv.Set("SHELL", "/bin/sh");
    }
    void TearDown() override {
        SessionEnv.Clear();
        TuiTest::TearDown();
    }
};

TEST_F(ProgramLayersTest, CommandLinesRunThroughTheShellAndGiveTheirStatus) {
    qv::ProgramLayers layers;
    const CommandCase cases[] = {
        {L"true", 0},
        {L"exit 3", 3},
        {L"kill -KILL $$", 128 + 9},  // killed by a signal, as the shell reports it
        {L"no-such-command-qv 2>/dev/null", 127},
    };
    for (const CommandCase& c : cases)
        EXPECT_EQ(layers.run_command(c.command), c.status) << Westring(c.command);
}

TEST_F(ProgramLayersTest, TheCommandLineReachesTheShellWhole) {
    ScratchDir dir("qv-layers");
    const std::string out = dir / "out";
    qv::ProgramLayers layers;
    const Westring command = Westring(L"printf '%s|' a\\ b \"\x00e9\" > ") + Westring(out.c_str());
    ASSERT_EQ(layers.run_command(command), 0);
    EXPECT_EQ(read_file(out), "a b|\xc3\xa9|");
}

TEST(ProgramLayers, ATreePanelShowsTheTreeOfTheOtherPanel) {
    ScratchDir dir("qv-layers-tree");
    ScratchDir files("qv-layers-tree-file");
    mkdir((dir / "sub").c_str(), 0755);
    seeded_tree(dir.path(), files.path());
    qv::ProgramLayers layers;
    PANEL& other = panel_base[1];
    other.path = Westring(dir.path().c_str());
    PANEL p;  // the left side's panel, by its place
    p.style = qv::StyleTree;
    p.page_size = 19;
    layers.read_tree_view(p);
    ASSERT_NE(p.current(), nullptr);
    EXPECT_EQ(utf8(layers.tree_row_path(p, *p.current())), dir.path());
    EXPECT_EQ(std::wstring(p.entries[p.current_index() + 1]->name()), L"sub");
    qv::reset_panels();
    TreeSet.Clear();
}

}  // namespace
