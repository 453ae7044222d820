// The program's clipboard: `clip`, the lines copied last, shared by the
// editor, dialog fields and the command line, and mirrored to the system
// clipboard while the `PMClip` setting is on.
#pragma once

#include "core/stringcollections.h"
#include "core/westring.h"

extern WestringStore clip;

// The lines joined with line feeds, to the system clipboard (the console's
// window) while `PMClip` is on.
void PutGlobalClip(const WestringStore& lines);
// While `PMClip` is on, the system clipboard's text split into lines
// (TextToClip); lines stay as they are when the clipboard has no text.
void GetGlobalClip(WestringStore& lines);

// Empties lines and fills it with text split at each LF (a CR before the
// LF dropped); the text after the last LF is the last line, even when it
// is empty.
void TextToClip(const Westring& text, WestringStore& lines);

// The clipboard as one line: its lines from the first to the last
// non-empty one joined by single blanks (the system clipboard's text first,
// when there is one).
Westring getclipline();
// Makes text the clipboard's only line (8-bit text in the text code page).
void putclipline(const Westring& text);
void putclipline(const Estring& text);
