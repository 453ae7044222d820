// The Configuration and Colours dialogs of the Options menu.  Both edit
// `config` in place and put back what they changed when cancelled; neither
// writes the ini file.
#pragma once

#include "app/screen_size.h"

// The Configuration dialog: programs, start-up directories, paths, screen
// size and switches.  The numbers are brought into the ranges the ini file
// allows; after OK the country settings are applied again, and a changed
// non-zero `Lines` or `Columns` becomes the screen's size (the screen
// rebuilt through panels), and the clock is re-created.  True after OK;
// the caller then refreshes the panels.
bool edit_config(qv::PanelLayout& panels);

// The Colours dialog over the 18 colour classes: 0 after OK (the Menu Quick
// Key class loses its background), -1 after Cancel (every colour as it was,
// whatever was previewed).  After OK the caller rebuilds the panels.
int change_colours();
