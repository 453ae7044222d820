// The text of one line of File Find's result list.
#pragma once

#include "core/westring.h"
#include "panels/entry.h"

// Size (or the directory marker), date, time, a mark for a hidden entry
// and the path shortened to fit a screen of columns; a file that could not
// be opened for the content search says so instead.
Westring make_found(const entry& e, int columns);
