// The main loop's history and completion keys.  Bound in key_bindings.cpp.
#pragma once

struct _MEVENT;
namespace qv {
class MainLoop;
}

// Alt-F8: the command history window.
int command_history(qv::MainLoop& loop, int key, const _MEVENT& event);
// Alt-\ and Alt-Shift-F8: the directory history for the current panel.
int directory_history(qv::MainLoop& loop, int key, const _MEVENT& event);
// Ctrl-E and Ctrl-Up: the older command; Ctrl-X and Ctrl-Down: the newer.
int older_command(qv::MainLoop& loop, int key, const _MEVENT& event);
int newer_command(qv::MainLoop& loop, int key, const _MEVENT& event);
// Up and Down: the same while both panels are hidden.
int older_command_without_panels(qv::MainLoop& loop, int key, const _MEVENT& event);
int newer_command_without_panels(qv::MainLoop& loop, int key, const _MEVENT& event);
// Ctrl-Enter after a letter or digit: the command starting with the text
// before the cursor (Ctrl-Shift-Enter: towards newer commands).
int prefix_search(qv::MainLoop& loop, int key, const _MEVENT& event);
// Ctrl-Tab: completes the word before the cursor.
int complete_file_name(qv::MainLoop& loop, int key, const _MEVENT& event);
