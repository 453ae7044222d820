#include "app/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/configure.h"
#include "app/exit_script.h"
#include "app/mainloop.h"
#include "app/screen_size.h"
#include "console/console.h"
#include "console/events.h"
#include "core/config.h"
#include "core/numfmt.h"
#include "core/qvfilename.h"
#include "tui/clock.h"
#include "tui/keybar.h"
#include "tui/title.h"

namespace {

constexpr int CursorShown = 15;

Westring working_directory() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return Westring(L"/");
    buf.resize(buf.size() * 2);
  }
  Westring dir;
  dir.FromUTF8(buf.data());
  return dir;
}

Westring from_os(const std::string& path) {
  Westring s;
  s.FromUTF8(path.c_str());
  return s;
}

// The screen and its layout hooks: no panel window exists yet, so a size
// change only has the command line and key bar repainted.
void connect_layout(MainLoop& loop) {
  set_panel_layout_hooks({nullptr, [&loop] { loop.Request(RepaintAll); }});
}

}  // namespace

Westring start_directory(const std::string& argument, const Westring& saved, const Westring& cwd) {
  if (!argument.empty()) return from_os(argument);
  if (!saved.empty()) return saved;
  return cwd;
}

std::vector<std::string> window_icons() {
  // The source tree keeps the icons in data/icons in the theme's layout;
  // an installed program finds them in the hicolor theme.
  const std::string data = qv_data_dir().ToUTF8().c_str();
  const std::string source_data = std::string(QV_SOURCE_DATA_DIR) + "/";
  std::string theme;
  if (data == source_data) {
    theme = data + "icons/";
  } else {
    std::string share = QV_INSTALL_DATA_DIR;
    share.erase(share.rfind('/'));
    theme = share + "/icons/hicolor/";
  }
  return {theme + "16x16/apps/quivel.png", theme + "scalable/apps/quivel.svg"};
}

void finish_session(const MainLoop& loop, const std::string& exit_script) {
  if (config.AutoSave) save_config();
  int cols = 0, rows = 0;
  console->GetSize(cols, rows);
  console->Clear(0, rows - 2, cols, 2, config.Colours[CommandLineColour]);
  console->SetCursorType(CursorShown);
  set_title(oldtitle);
  console->SetCursorPos(0, rows - 1);
  if (!exit_script.empty()) {
    if (int err = write_exit_script(exit_script, loop.CurrentDirectory().ToUTF8().c_str()))
      std::fprintf(stderr, "qv: %s: %s\n", exit_script.c_str(), std::strerror(err));
  }
}

Program::Program(const ProgramArgs& args, Display& display)
    : args_(args), console_(std::make_unique<CConsole>(display)) {
  console = console_.get();
  console->SetIcons(window_icons());
  break_status = 0;
  key_bar = 0;
  alt_on = 0;
  lastShiftState = 0;
  get_screen_size();

  country_info();
  config.ini_file = from_os(args_.ini_file);
  configure(false);  // also sizes the console and sets its code page

  const Westring cwd = working_directory();
  loop_ = std::make_unique<MainLoop>(start_directory(args_.left_dir, config.Left, cwd),
                                     start_directory(args_.right_dir, config.Right, cwd),
                                     config.StartupSide == L'R' ? 1 : 0);
  connect_layout(*loop_);
  set_title();
}

Program::~Program() {
  set_panel_layout_hooks({});
  if (console == console_.get()) console = nullptr;
}

int Program::Run() {
  loop_->Run();
  finish_session(*loop_, args_.exit_script);
  hide_clock();
  set_panel_layout_hooks({});
  console = nullptr;
  console_.reset();
  return 0;
}

int run_program(const ProgramArgs& args, Display& display) {
  Program program(args, display);
  return program.Run();
}
