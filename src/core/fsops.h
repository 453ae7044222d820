// Deleting, creating, moving and the current directory.  Each returns 0 or
// an errno value.
#pragma once

#include "core/westring.h"

// Unlinks name, unless it exists and this user may not write it: then that
// access error is returned and nothing is deleted.  A symbolic link is
// removed itself; its target's permissions do not matter.
int DosDelete(const Westring& name);
// Removes an empty directory.
int DosDeleteDir(const Westring& name);
// Creates a directory with permissions 0777 before the umask.
int MakeDirectory(const Westring& name);

// Renames from to to, never replacing an existing to (EEXIST then, both
// untouched), even when another process creates to meanwhile.  When both
// names are the same file and differ in case only (a case-insensitive
// file system), the rename is done.  EXDEV when they lie on different
// file systems.
int DosMove(const Westring& from, const Westring& to);

// The current directory, or the empty string when it cannot be found.  The
// drive argument is accepted for callers that name one; it has no effect.
Westring QvGetCwd(int drive = 0);
// Changes the process's current directory.
int cdd(const Westring& path);
