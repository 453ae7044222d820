// Desktop launchers: a ".desktop" file on the user's desktop that opens an
// entry (runs a program, or hands anything else to xdg-open).
#pragma once

#include <string>

#include "core/westring.h"

struct PANEL;

// Alt-F6: asks for the title (one entry) and whether the program runs in a
// terminal, then makes a launcher for the current or every tagged entry,
// untagging each one made.
void create_object(PANEL* panel);

// Makes the launcher for directory/name on the desktop.  overwrite
// (OverwriteMode: ask, always, never) decides about a launcher of that
// title that exists already; All and None given to the question change it.
// 1 made, 0 not made, -1 the user cancelled the command.
int create_object2(const Westring& directory, const Westring& name, const Westring& title, bool terminal,
                   int& overwrite);

// The title a launcher for name gets by default: the name without its
// last extension, in lower case with a capital first letter.
void maketitle(const Westring& name, Westring& title);

// A title can be the file name of a launcher: not empty, no "/", not "."
// or "..".
bool ValidLauncherTitle(const Westring& title);

// The launcher file's text for the entry at path; false (text empty) when
// the path or title holds a character a desktop entry cannot carry.
bool LauncherText(const Westring& path, bool executable, const Westring& title, bool terminal,
                  std::string& text);
