// Small path and name helpers the file commands and the command layer
// share.
#pragma once

#include "core/westring.h"

// The directory for temporary files: $TMP, else $TEMP, else "/tmp".
Westring TmpDir();
// The directory exists and can be listed.
bool ValidDirectory(const Westring& path);
// Doubles every command character (config.CmdChar) of text, so that a
// name passes the "!" substitution unchanged.
void DoubleCmdChar(Westring& text);
// Removes one trailing "/" or "\" from the NUL-terminated name; true when
// one was removed.
bool RemoveBackslash(wchar_t* name);

// "1 file", "2 files": how the attribute commands name tagged entries.
Westring file_count_text(int count);
