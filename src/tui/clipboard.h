// The program's clipboard: `clip`, the lines copied last, shared by the
// editor, dialog fields and the command line, and mirrored to the system
// clipboard while the `PMClip` setting is on.
#pragma once

#include "core/stringcollections.h"
#include "core/westring.h"

extern WestringStore clip;

// The lines to and from the system clipboard, only while the `PMClip`
// setting is on.
void PutGlobalClip(const WestringStore& lines);
void GetGlobalClip(WestringStore& lines);

// The clipboard as one line: its lines from the first to the last
// non-empty one joined by single blanks (the system clipboard's text first,
// when there is one).
Westring getclipline();
// Makes text the clipboard's only line (8-bit text in the text code page).
void putclipline(const Westring& text);
void putclipline(const Estring& text);
