/*
 * Checks how the program starts and ends: the window icons come from the source tree,
 * finish_session clears the bottom rows and writes a cd exit script with a quoted path, and
 * AutoSave writes the INI file. A Program built from an INI file runs its loop on a thread over a
 * headless display until F10. The config, console, panel_base and currpanel globals are shared, so
 * each test resets them at its end. The last test runs in a child process, where a file-size limit
 * must come back from ReplaceFile as EFBIG.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "console/console.h"
#include "console/headless_display.h"
#include "console/keysyms.h"
#include "core/replace_file.h"
#include "panels/panel.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"
#include "tui/config.h"

namespace {

// A program in the build tree, wherever that is, shows the source tree's
// icons.
TEST(WindowIcons, PngAndSvgOfTheSourceTree) {
    // QV_TEST_SOURCE_DIR is fixed at build time, so the expected paths point into the source tree
    // whatever the working directory is.
    const std::string theme = std::string(QV_TEST_SOURCE_DIR) + "/data/icons/";
    const std::vector<std::string> expected = {theme + "16x16/apps/quivel.png",
                                               theme + "scalable/apps/quivel.svg"};
    EXPECT_EQ(qv::window_icons(), expected);
    // The files must also exist, so a correct-looking path that names no file still fails.
    for (const std::string& icon : expected)
        EXPECT_TRUE(std::filesystem::is_regular_file(icon)) << icon;
}

// Each test gets default settings with its INI file in a scratch directory, and a console on a
// headless display with text on rows 23 and 24 for finish_session to clear.
class FinishSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        dir_ = scratch_.path();
        qv::set_default_config(config);
        config.ini_file = Westring((dir_ + "/test.ini").c_str());
        con_ = std::make_unique<CConsole>(display_);
        // The global console points into con_. TearDown sets it back to null before the fixture
        // destroys con_.
        console = con_.get();
        console->PutStringAt(0, 23, L"/home/user>ls", 0x1E);
        console->PutStringAt(0, 24, L"1Help", 0x30);
    }
    void TearDown() override {
        EXPECT_EQ(display_.CheckImage(), "");
        // Panel paths, currpanel, console and ini_file are globals, and resetting them keeps one
        // test's values from reaching the next.
        for (PANEL& p : panel_base)
            p.path = Westring();
        currpanel = 0;
        console = nullptr;
        config.ini_file = Westring();
    }

    ScratchDir scratch_{"qv-finish"};
    std::string dir_;
    qv::HeadlessDisplay display_;
    std::unique_ptr<CConsole> con_;
};

TEST_F(FinishSessionTest, ClearsTheBottomRowsAndWritesTheExitScript) {
    // The quote in the directory name checks the exit script's quoting: inside the single-quoted
    // path, ' is written as '\''.
    const std::string target = dir_ + "/it's";
    std::filesystem::create_directory(target);
    panel_base[0].path = L"/";
    panel_base[1].path = Westring(target.c_str());
    // currpanel 1 makes the right panel's path the one written into the script.
    currpanel = 1;
    // The cleared rows must take this command-line colour, which is checked at a cell on each row.
    config.Colours[qv::CommandLineColour] = 0x17;
    qv::finish_session(dir_ + "/exit.sh");

    EXPECT_EQ(display_.RowText(23), std::wstring(80, L' '));
    EXPECT_EQ(display_.RowText(24), std::wstring(80, L' '));
    EXPECT_EQ(display_.AttrAt(5, 23), 0x17);
    EXPECT_EQ(display_.AttrAt(79, 24), 0x17);
    int x = -1, y = -1;
    console->GetCursorPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(console->GetCursorType(), 15);
    EXPECT_EQ(display_.Title(), "");

    EXPECT_EQ(read_file(dir_ + "/exit.sh"), "cd -- '" + dir_ + "/it'\\''s'\n");
    // AutoSave is off: nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/test.ini"));
}

TEST_F(FinishSessionTest, AutoSaveWritesTheSettings) {
    config.AutoSave = true;
    config.Hidden = true;
    panel_base[0].path = panel_base[1].path = L"/";
    // An empty exit path means no script is written.
    qv::finish_session("");
    const std::string ini = read_file(dir_ + "/test.ini");
    EXPECT_NE(ini.find("Hidden=on"), std::string::npos) << ini;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/exit.sh"));
}

TEST(RunProgram, StartsFromTheIniFileAndLeavesThroughTheExitPath) {
    ScratchDir scratch("qv-run");
    ASSERT_TRUE(scratch.ok());
    const std::string dir = scratch.path();
    std::filesystem::create_directory(dir + "/right");
    // StartupSide=R and Right= should make panel 1 current with this path, which is checked right
    // after construction and before Run.
    write_file(dir + "/my.ini", "StartupSide=R\r\nRight=" + dir + "/right\r\nLeft=/\r\nConfirmations=8\r\n");

    qv::ProgramArgs args;
    args.ini_file = dir + "/my.ini";
    args.exit_script = dir + "/exit.sh";
    qv::HeadlessDisplay display;
    qv::Program program(args, display);
    int status = -1;
    // Both panels are set up before the loop starts: the right one current.
    EXPECT_EQ(currpanel, 1);
    EXPECT_STREQ(panel_base[0].path.c_str(), L"/");
    // Run is the main loop. On its own thread it leaves the test free to wait for the screen and
    // then send keys.
    std::thread loop([&] { status = program.Run(); });
    // Checks only while the loop runs; it is ended in any case.
    const bool idle = display.WaitIdle();
    EXPECT_TRUE(idle);
    if (idle) {
        const std::wstring right = Westring((dir + "/right").c_str()).c_str();
        EXPECT_EQ(display.RowText(23).substr(0, right.size() + 1), right + L">");
        EXPECT_EQ(display.RowText(24).substr(0, 6), L"1Help ");
        EXPECT_EQ(display.Title(), "QV/L: " + dir + "/right");
    }
    // The key that ends the loop has to be sent before join, or join would never return.
    display.Key(xk::F1 + 9);  // F10
    loop.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(console, nullptr);
    EXPECT_EQ(display.Title(), "");
    EXPECT_EQ(read_file(dir + "/exit.sh"), "cd -- '" + dir + "/right'\n");
    // The panel windows are gone, and the screen under them is back.
    for (int y = 0; y < 23; ++y)
        EXPECT_EQ(display.RowText(y), std::wstring(80, L' ')) << y;
    EXPECT_EQ(display.CheckImage(), "");
    // The global config still names the scratch INI file, and clearing it keeps later tests from
    // using it.
    config.ini_file = Westring();
    EXPECT_EQ(chdir("/"), 0);  // the program followed its current panel there
}

TEST(RunProgram, AFileSizeLimitIsAnErrorForTheProgram) {
    ScratchDir scratch("qv-fsize");
    ASSERT_TRUE(scratch.ok());
    const std::string file = scratch / "big";
    // The limit is set in a child process so it cannot touch the test runner's own writes. The
    // lambda returns an empty string on success or a message.
    const ChildOutcome outcome = run_in_child([&]() -> std::string {
        qv::ProgramArgs args;
        args.ini_file = scratch / "none.ini";
        qv::HeadlessDisplay display;
        qv::Program program(args, display);
        // Soft and hard limits of 1024 bytes, well under the 4096 bytes written below.
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "setrlimit failed";
        const int err = qv::ReplaceFile(Westring(file.c_str()), std::string(4096, 'x'));
        return err == EFBIG ? "" : "expected EFBIG, got " + std::to_string(err);
    });
    EXPECT_CHILD_OK(outcome);
    // The failed write must not leave a partial file behind under the target name.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
