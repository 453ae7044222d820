// The program search path.
#pragma once

#include "core/stringcollections.h"

// Adds each non-empty directory of the environment's PATH, followed by the
// configured `PathAppend` directories, to store.
void GetPaths(WestringStore& store);

// The full path of the first executable regular file called program in the
// search path, or the empty string.
Westring FindOnSearchPath(const Westring& program);
