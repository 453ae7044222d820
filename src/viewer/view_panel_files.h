// Viewing the files of a panel one after the other (Alt-Up and Alt-Down
// inside the viewer).
#pragma once

struct PANEL;

// Views the panel's current entry; Alt-Up and Alt-Down move on to the
// previous or next entry that is not a directory ("No more files" for a
// moment when there is none).  Afterwards the cursor stands on the entry
// viewed last, whose size and time are read again (the file may have
// grown).
void view_panel_files(PANEL& panel);
