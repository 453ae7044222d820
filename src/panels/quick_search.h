// The quick search: Alt+letters typed over a panel move the cursor to the
// first name that starts with them.
#pragma once

#include "panels/panel.h"

struct _MEVENT;

namespace qv {
// Directions of a search step.
constexpr int SeekForward = 1;
constexpr int SeekBackward = -1;

// One search step over the panel: c is appended to the panel's text (0:
// look for the next match of the text as it is) and the entries are
// searched from the cursor (from the next one for c = 0) in direction,
// wrapping once.  A match moves the cursor there; without one the added
// character is taken off again.  Returns whether a match was found.
bool seek_step(PANEL* panel, wchar_t c, int direction = SeekForward);

// Removes the last character of the text; false when it was empty.
bool seek_backspace(PANEL* panel);

// Completes the text as far as every name that starts with it agrees
// (AutoFillSeek).  Returns whether it grew.
bool seek_autofill(PANEL* panel);

// Empties the text (and repaints the status line when it was not empty).
void seek_clear(PANEL* panel);
}  // namespace qv

// The quick search started by an Alt+character key of the main loop, c
// its plain character.  With StickyAlt off it is one step.  With StickyAlt
// on the search stays open and reads keys itself until one ends it; that
// key is returned for the main loop to handle next (0 when the search
// consumed it, as Esc); a mouse event that ends it is copied to *mouse.
int name_seek(PANEL* panel, wchar_t c, _MEVENT* mouse = nullptr);
