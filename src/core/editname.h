// Target names from rename patterns, in the manner of the DOS copy command.
#pragma once

#include "core/westring.h"

// Builds a name from source and pattern: "*" copies source characters up
// to (not including) the source's next "."; "?" copies one source
// character if any is left; "." moves the source to just past its next "."
// and writes "."; every other pattern character is written as it is.
// "*.bak" turns "report.txt" into "report.bak".
Westring DosEditName(const Westring& source, const Westring& pattern);
