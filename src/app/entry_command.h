// Running a command the user configured (an association, `Viewer`,
// `Editor`) on a panel entry, outside qv.
#pragma once

#include "core/westring.h"

struct PANEL;
struct entry;

// Runs command with "!" standing for name, in the panel's directory, as
// Enter runs an entry's association.
void run_on_entry(PANEL& panel, const Westring& name, Westring command);

// Asks for a file name under prompt, preset to the current entry's name;
// a relative name is taken in the panel's directory.  False when the user
// gave none.
bool ask_file_name(const wchar_t* prompt, PANEL& panel, Westring& path);
