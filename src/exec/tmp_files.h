// Temporary files of commands (the "!@" list files and vcd's answer):
// named "QV#<pid mod 65536>.<n>" in the temporary directory, created
// exclusively, and deleted only by the process that created them.
#pragma once

#include "core/westring.h"

// The first "QV#%u.%d" name not present in directory (null: TmpDir()).
Westring TmpFileName(const wchar_t* directory = nullptr);

// Creates a new temporary file (mode 0600, never through a link or over an
// existing name) in directory (null: TmpDir()) and remembers it for
// CleanupTmpFiles.  The open descriptor, or -1 with errno set; path
// receives its name.
int CreateTmpFile(Westring& path, const wchar_t* directory = nullptr);

// Deletes the temporary files this process created that are still the
// files it created; other files, whatever their names, stay.
void CleanupTmpFiles();
