// Enter on the command line: a typed command, or the entry under the
// cursor (entered, run through its association, or run as a program).
#pragma once

#include "core/westring.h"

struct entry;
struct PANEL;

// Results of execute.
constexpr int ExecuteNothing = 0;
constexpr int ExecuteEnteredDirectory = 1;
constexpr int ExecuteRan = 2;

// With command text: adds it to the command history and runs it in the
// directory the prompt shows (through
// `Background` when background is set).  Without: acts on the current
// entry of panel.
int execute(PANEL* panels, int panel, const Westring& command, bool background);

// Substitutes and runs: prompts first (unless in file mode), then once per
// tagged entry when "!t" occurs and entries are tagged - stopping at the
// first failure, the echo line shown before the first run only - else once
// for the current entry.
void run_file(const Westring& echo, int panel, const Westring& command, bool file_mode);

// The command for a file entry: its first [Associations] command with "!"
// standing for the file, or for an executable its quoted absolute path and
// nothing else.  0, or -1 when neither applies or the substitution was
// abandoned.
int assoc(const entry& e, Westring& command, int panel);

// The echo line of a command run in directory: the directory (its first
// two characters with `PathPrompt` off) shortened to cols / 2 - 1, ">",
// and the text.
Westring echo_line(const Westring& directory, const Westring& text, int cols);
