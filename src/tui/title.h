// The window title.
#pragma once

#include "core/westring.h"

// Empty, and it stays empty: setting it as the title clears the title
// (the program does so at exit).
extern const Westring oldtitle;

// No text: the program's name and version.  The text oldtitle: that text
// as it is.  Any other text: "QV/L: " followed by it.
void set_title(const wchar_t* text = nullptr);
void set_title(const Westring& text);
