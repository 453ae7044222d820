// The main loop: shows the command line and the key bar under the panels,
// reads one key or mouse event at a time and hands it to the panels
// (panels/panel_keys.h) or turns it into an edit of the command line or a
// command (app/key_bindings.h), until the user quits.
//
// Screen layout of R rows: the panels own rows 0 to E + 3 (config.entry_rows
// = E), the command line is row R - 2 and the key bar row R - 1.  The
// panels (panel_base, currpanel) must be set up before the loop is made.
#pragma once

#include "app/cmdline.h"
#include "app/screen_size.h"
#include "console/events.h"
#include "core/westring.h"
#include "panels/panel_keys.h"

namespace qv {
// What the loop repaints after a command.
enum RepaintRequest {
    RepaintNone = 0,
    RepaintCommandLine = 1,
    RepaintAll = 2,  // command line, key bar and window title
};

class MainLoop : public PanelLayout {
public:
    MainLoop() = default;

    // Turns until the quit flag is set.
    void Run();

    // ---- For commands.
    CommandLine& Line() { return line_; }
    void Request(int repaint);
    void Quit() { quit_ = true; }
    bool Quitting() const { return quit_; }
    // For a command that took the current panel's cursor bar off (or built
    // the panel anew): the next turn draws it again.
    void CursorMoved() { cursor_moved_ = true; }

    // A change of the screen's size or layout: the panel windows go before
    // the console changes, and the visible ones come back after it with a
    // full repaint.
    void remove_panels() override;
    void rebuild_panels() override;

    // The directory the prompt and the window title show: the current
    // panel's, or the other panel's when the current one shows information
    // or a tree.
    static const Westring& PromptDirectory();

    // The prompt for a screen `cols` wide: the directory (with `PathPrompt`
    // off its first two characters), collapsed to cols/2 - 1 characters, and
    // ">".
    static Westring Prompt(const Westring& directory, int cols);

    // One key (or, with kbMouse, the mouse record in event) through the
    // dispatch steps; also used for keys the mouse produced (key bar clicks).
    void Dispatch(int key, _MEVENT& event);

private:
    void Turn();
    int ReadKey(_MEVENT& event);
    void KeepCurrentPanelVisible();
    void RepaintRequested();
    void PaintCommandLine();
    void Mouse(_MEVENT& event);
    bool PanelKey(const PanelKeyResult& result, const _MEVENT& event);

    CommandLine line_;
    PanelKeys panel_keys_;
    int repaint_ = RepaintAll;
    // The panels left a key (and its mouse record) to be handled next as if
    // just read; 0 when none.
    int pending_key_ = 0;
    _MEVENT pending_event_;
    // The cursor bar was taken off: the next turn draws it again, with the
    // other panel's status line.
    bool cursor_moved_ = true;
    // The directory the prompt and title were last painted for.
    Westring painted_directory_;
    int key_bar_press_ = -1;  // key bar item under the last press, -1 none
    bool quit_ = false;
};
}  // namespace qv
