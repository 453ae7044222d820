// Word characters and word-wise cursor movement, shared by the editor, the
// command line and dialog string fields.
#pragma once

#include "core/westring.h"

// Letters, decimal digits and '_' of the Basic Multilingual Plane.
bool iswordchar(wchar_t c);
// The 8-bit form: '_', '0'-'9', 'A'-'Z', 'a'-'z' and the bytes 128-254.
bool iswordchar(char c);

// Characters to advance from text[0] to the next word stop: the start of the
// next word, or with `brief` the end of the current or next word.  Never
// moves past `length`.
int WordRight(const wchar_t* text, int length, bool brief);
// The same with the `BriefWordRight` setting.
int WordRight(const Westring& text);
