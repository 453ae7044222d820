// Turning a path the user typed into an absolute one.
#pragma once

#include "core/westring.h"

// Makes path absolute and plain, following the rules for text the user
// typed: every "\" becomes "/"; a relative path is taken relative to base,
// or to the current directory when base is null; "." components vanish and
// a component of n dots (n >= 2) goes up n - 1 levels.  -1 (path
// untouched) when that would go above the root or the current directory is
// unknown, else 0.  Paths built by the program from a directory and an
// entry name must not pass through here: "\" and runs of dots are ordinary
// name characters there.
int ResolvePath(Westring& path, const Westring* base = nullptr);
