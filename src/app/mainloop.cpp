#include "app/mainloop.h"

#include <algorithm>

#include "app/key_bindings.h"
#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "core/config.h"
#include "core/numfmt.h"
#include "tui/clock.h"
#include "tui/keybar.h"
#include "tui/quit.h"
#include "tui/title.h"

namespace {

constexpr int CursorShown = 15;
constexpr int CursorHidden = 0;
// The window title shows at most this much of the directory.
constexpr int TitlePathLength = 50;

bool is_printable(int key) { return key >= 32 && key != 127 && key < 0x10000; }

}  // namespace

MainLoop::MainLoop(const Westring& left_dir, const Westring& right_dir, int current)
    : directory_{left_dir, right_dir}, current_(current == 1 ? 1 : 0) {}

void MainLoop::Request(int repaint) { repaint_ = std::max(repaint_, repaint); }

void MainLoop::Run() {
  while (!quit_) Turn();
}

void MainLoop::Turn() {
  init_clock();
  if ((alt_on & ModifierMask) != (key_bar & ModifierMask)) Request(RepaintAll);
  RepaintRequested();

  int cols = 0, rows = 0;
  console->GetSize(cols, rows);
  const int prompt_length = Prompt(CurrentDirectory(), cols).strlen();
  console->SetCursorPos(prompt_length + line_.cursor() - line_.scroll(), rows - 2);
  console->SetCursorType(CursorShown);
  _MEVENT event;
  const int key = getkey(nullptr, &event, -1);
  console->SetCursorType(CursorHidden);

  if (key == kbMouse)
    Mouse(event);
  else
    Dispatch(key, event);
}

Westring MainLoop::Prompt(const Westring& directory, int cols) {
  const Westring shown = config.PathPrompt ? directory : directory.left(2);
  return collapse_path(shown, cols / 2 - 1) + L">";
}

void MainLoop::RepaintRequested() {
  if (repaint_ == RepaintNone) return;
  console->BeginPaint();
  PaintCommandLine();
  if (repaint_ == RepaintAll) {
    key_bar = alt_on & ModifierMask;
    puts_bar(key_bar_text[key_bar_row(key_bar)]);
    set_title(collapse_path(CurrentDirectory(), TitlePathLength));
  }
  console->EndPaint();
  repaint_ = RepaintNone;
}

void MainLoop::PaintCommandLine() {
  int cols = 0, rows = 0;
  console->GetSize(cols, rows);
  const Westring prompt = Prompt(CurrentDirectory(), cols);
  const int width = cols - prompt.strlen();
  line_.scroll_into_view(width);
  const Westring row = (prompt + line_.visible_text(width)).pad(cols);
  console->PutStringAt(0, rows - 2, row, config.Colours[CommandLineColour]);
}

void MainLoop::Mouse(const _MEVENT& event) {
  const int cols = console->Cols();
  const bool on_key_bar = event.y == console->Rows() - 1;
  switch (event.type) {
    case _MEVENT::LeftPress:
    case _MEVENT::RightPress:
      key_bar_press_ = on_key_bar ? key_bar_item(event.x, cols) : -1;
      break;
    case _MEVENT::LeftRelease:
    case _MEVENT::RightRelease: {
      const int pressed = key_bar_press_;
      key_bar_press_ = -1;
      if (on_key_bar && pressed >= 0 && pressed == key_bar_item(event.x, cols))
        Dispatch(key_bar_value(event), event);
      break;
    }
    default:
      break;
  }
}

void MainLoop::Dispatch(int key, const _MEVENT& event) {
  if (is_printable(key)) {
    if (line_.insert(static_cast<wchar_t>(key))) Request(RepaintCommandLine);
    return;
  }
  if (KeyCommand command = find_key_command(key)) Request(command(*this, key, event));
}
