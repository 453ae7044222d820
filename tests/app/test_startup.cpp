#include "app/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/mainloop.h"
#include "console/console.h"
#include "console/headless_display.h"
#include "console/keysyms.h"
#include "core/config.h"

namespace {

TEST(StartDirectory, ArgumentThenSavedThenWorkingDirectory) {
  const struct {
    const char* argument;
    const wchar_t* saved;
    const wchar_t* expected;
  } cases[] = {
      {"/opt", L"/srv", L"/opt"},
      {"", L"/srv", L"/srv"},
      {"", L"", L"/cwd"},
      {"/caf\xc3\xa9", L"", L"/caf\u00e9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::wstring(start_directory(c.argument, c.saved, L"/cwd").c_str()), c.expected) << c.argument;
}

TEST(WindowIcons, PngAndSvgOfTheTheme) {
  const std::vector<std::string> icons = window_icons();
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_TRUE(icons[0].ends_with("/16x16/apps/quivel.png")) << icons[0];
  EXPECT_TRUE(icons[1].ends_with("/scalable/apps/quivel.svg")) << icons[1];
}

class FinishSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-finish.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    set_default_config(config);
    config.ini_file = Westring((dir_ + "/test.ini").c_str());
    con_ = std::make_unique<CConsole>(display_);
    console = con_.get();
    console->PutStringAt(0, 23, L"/home/user>ls", 0x1E);
    console->PutStringAt(0, 24, L"1Help", 0x30);
  }
  void TearDown() override {
    EXPECT_EQ(display_.CheckImage(), "");
    console = nullptr;
    config.ini_file = Westring();
    std::filesystem::remove_all(dir_);
  }

  std::string dir_;
  HeadlessDisplay display_;
  std::unique_ptr<CConsole> con_;
};

TEST_F(FinishSessionTest, ClearsTheBottomRowsAndWritesTheExitScript) {
  const std::string target = dir_ + "/it's";
  std::filesystem::create_directory(target);
  MainLoop loop(L"/", Westring(target.c_str()), 1);
  config.Colours[CommandLineColour] = 0x17;
  finish_session(loop, dir_ + "/exit.sh");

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

  std::ifstream script(dir_ + "/exit.sh");
  std::stringstream text;
  text << script.rdbuf();
  EXPECT_EQ(text.str(), "cd -- '" + dir_ + "/it'\\''s'\n");
  // AutoSave is off: nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/test.ini"));
}

TEST_F(FinishSessionTest, AutoSaveWritesTheSettings) {
  config.AutoSave = true;
  config.Hidden = true;
  MainLoop loop(L"/", L"/", 0);
  finish_session(loop, "");
  std::ifstream ini(dir_ + "/test.ini");
  std::stringstream text;
  text << ini.rdbuf();
  EXPECT_NE(text.str().find("Hidden=on"), std::string::npos) << text.str();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/exit.sh"));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunProgram, StartsFromTheIniFileAndLeavesThroughTheExitPath) {
  char pattern[] = "/tmp/qv-run.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::filesystem::create_directory(dir + "/right");
  std::ofstream(dir + "/my.ini") << "StartupSide=R\r\nRight=" << dir << "/right\r\nLeft=/\r\nConfirmations=8\r\n";

  ProgramArgs args;
  args.ini_file = dir + "/my.ini";
  args.exit_script = dir + "/exit.sh";
  HeadlessDisplay display;
  Program program(args, display);
  int status = -1;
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
  display.Key(xk::F1 + 9);  // F10
  loop.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(console, nullptr);
  EXPECT_EQ(display.Title(), "");
  EXPECT_EQ(read_file(dir + "/exit.sh"), "cd -- '" + dir + "/right'\n");
  EXPECT_EQ(display.CheckImage(), "");
  config.ini_file = Westring();
  std::filesystem::remove_all(dir);
}

}  // namespace
