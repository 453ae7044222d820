// The help viewer: pages of the compiled help file (tui/help_file.h),
// loaded once at start-up and shown in a framed window.
#pragma once

#include "core/westring.h"
#include "tui/help_file.h"
#include "tui/help_pages.h"

// Reads the help file at path (a regular file of sane size only).  A
// missing file leaves the help unloaded without a word; one that cannot be
// read, or whose records are damaged, is reported in a message box (the
// pages before the damage stay).  Returns whether the whole file was read.
bool load_help(const Westring& path);
// Forgets the loaded help.
void unload_help();

// The page numbered page, or the end page when there is none (null when
// that is missing too).
const HelpPage* find_help_page(int page);

// Shows page in the help window until Esc (or a left release outside it);
// without a loaded help file the message "Help not loaded".
void help(int page);
