// Where a copied or moved entry lands: the target name a typed target and
// a source make, and the facts about places that decide how to get there.
#pragma once

#include <sys/stat.h>

#include "core/westring.h"

struct PANEL;

// The final target for source (a full path) and the target the user gave.
// A target that ends with "/" names the directory to copy into.  A last
// component with "*" or "?" renames by that pattern (DosEditName) in the
// target's directory.  Otherwise the target itself is the result when it
// is not an existing directory, is the source itself, or has the source's
// name (copying directory a onto an existing a merges into it); else the
// source's name is appended.
void editname(const Westring& source, const Westring& target, Westring& result);

// The panel's directory and target's directory lie on the same file
// system; true when either cannot be examined.
bool SameFS(const PANEL& panel, const Westring& target);

// The directory a is the directory b or lies somewhere below it, decided
// by device and inode all the way up to "/", so that a path through a
// symbolic link or a bind mount is caught too.  False when a or b cannot
// be examined.
bool IsBelow(const Westring& a, const Westring& b);
// The same for the open directory dir and the directory whose status is b.
bool IsBelowAt(int dir, const struct stat& b);

// A drive-letter or network-share prefix; every other path belongs to the
// one common volume (empty), so a move always tries a rename first.
Westring DetermineVolume(const Westring& path);
