// The exchange of text with the system clipboard.  The console installs
// the hook when its window exists; until then the exchange does nothing.
#pragma once

#include <functional>

#include "core/stringcollections.h"

struct ClipboardHook {
    // Places text on the system clipboard.
    std::function<void(const Westring& text)> put;
    // Fetches the clipboard's text; false when there is none.
    std::function<bool(Westring& text)> get;
};

// Installs (or, with an empty hook, removes) the clipboard.  Called from
// the program thread before it uses the clipboard.
void SetClipboardHook(ClipboardHook hook);

// The lines joined with line feeds, to the system clipboard.
void PutSystemClipboard(const WestringStore& lines);
// The system clipboard's text split into lines (TextToClip); lines stay
// as they are when the clipboard has no text.
void GetSystemClipboard(WestringStore& lines);

// Empties lines and fills it with text split at each LF (a CR before the
// LF dropped); the text after the last LF is the last line, even when it
// is empty.
void TextToClip(const Westring& text, WestringStore& lines);
