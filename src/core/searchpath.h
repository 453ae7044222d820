// The program search path.
#pragma once

#include "core/stringcollections.h"

// Adds each non-empty directory of the environment's PATH, followed by the
// directories of path_append (the `PathAppend` setting), to store.
void GetPaths(WestringStore& store, const Westring& path_append);

namespace qv {
// The full path of the first executable regular file called program in the
// search path (PATH and then path_append), or the empty string.
Westring FindOnSearchPath(const Westring& program, const Westring& path_append);
}  // namespace qv
