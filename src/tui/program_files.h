// The paths of the program's own files as this process names them: beside
// the ini file given on the command line when there is one.
#pragma once

#include "core/qvfilename.h"

Westring QVFilename(int type, int location = 0);
