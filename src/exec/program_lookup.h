// Finding the program a command names.
#pragma once

#include "core/westring.h"

struct entry;

// Program types of GetProgramType.
constexpr int ProgramExecutable = 10;  // exists and has an execute bit for anybody
constexpr int ProgramOther = 11;

// A name that contains "/" is taken as it stands when it exists.  Other
// names are looked for in the directories of the environment chain's PATH
// ("." when it is empty) followed by `PathAppend`: the first executable
// regular file there is the result.  False when none is found.
bool PathSearch(const Westring& name, Westring& result);

int GetProgramType(const Westring& name);

// The execute bit that applies to this user is set on the entry.
bool IsExecutable(const entry& e);
