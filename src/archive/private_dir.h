// The directories archivers extract into: made fresh and private (mode
// 0700, a name nobody else had) and removed again without following any
// symbolic link the archiver left in them.
#pragma once

#include "core/westring.h"

// A new directory in parent; empty (errno set) when none could be made.
Westring MakePrivateDirectory(const Westring& parent);

// Removes the directory and everything in it; links are removed, never
// followed.  Only a directory (not a link to one) of this user is touched.
void RemovePrivateDirectory(const Westring& path);

// Whether path, with its links followed, names something inside directory.
bool ResolvesInside(const Westring& path, const Westring& directory);
