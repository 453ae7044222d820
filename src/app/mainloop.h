// The main loop: shows the command line and the key bar under the panel
// area, reads one key or mouse event at a time and turns it into an edit of
// the command line or a command (app/key_bindings.h), until the user quits.
//
// Screen layout of R rows: the panels own rows 0 to E + 3 (config.entry_rows
// = E), the command line is row R - 2 and the key bar row R - 1.
#pragma once

#include "app/cmdline.h"
#include "core/westring.h"

struct _MEVENT;

// What the loop repaints after a command.
enum RepaintRequest {
  RepaintNone = 0,
  RepaintCommandLine = 1,
  RepaintAll = 2,  // command line, key bar and window title
};

class MainLoop {
public:
  // The two sides start in these directories; `current` is 0 (left) or 1.
  MainLoop(const Westring& left_dir, const Westring& right_dir, int current);

  // Turns until the quit flag is set.
  void Run();

  // ---- For commands.
  CommandLine& Line() { return line_; }
  int CurrentSide() const { return current_; }
  void SetCurrentSide(int side) { current_ = side; }
  const Westring& Directory(int side) const { return directory_[side]; }
  const Westring& CurrentDirectory() const { return directory_[current_]; }
  void SetDirectory(int side, const Westring& dir) { directory_[side] = dir; }
  void Request(int repaint);
  void Quit() { quit_ = true; }
  bool Quitting() const { return quit_; }

  // The prompt for a screen `cols` wide: the directory (with `PathPrompt`
  // off its first two characters), collapsed to cols/2 - 1 characters, and
  // ">".
  static Westring Prompt(const Westring& directory, int cols);

  // One key through the dispatch steps; also used for keys the mouse
  // produced (key bar clicks).
  void Dispatch(int key, const _MEVENT& event);

private:
  void Turn();
  void RepaintRequested();
  void PaintCommandLine();
  void Mouse(const _MEVENT& event);

  CommandLine line_;
  Westring directory_[2];
  int current_ = 0;
  int repaint_ = RepaintAll;
  int key_bar_press_ = -1;  // key bar item under the last press, -1 none
  bool quit_ = false;
};
