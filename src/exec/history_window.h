// The windows over the histories: the command history (Alt-F8), where a
// command is run, recalled, searched for or removed, and the directory
// history (Alt-\, Alt-Shift-F8), which takes a panel to a directory the
// user left.
#pragma once

#include "core/westring.h"

// Results of history_panel.
constexpr int HistoryNothing = 0;
constexpr int HistoryCopied = 1;  // the command is in line, the cursor at its end
constexpr int HistoryRan = 2;

// The command history window for panel; line and cursor receive a command
// recalled with Ctrl-Enter.
int history_panel(int panel, Westring& line, int& cursor);

// The directory chosen from the directory history, or an empty string.
Westring DirHistorySelect();
// Lets the user choose a directory and takes the panel there.
void DirHistoryBox(int panel);
