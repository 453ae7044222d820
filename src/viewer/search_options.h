// The last search text and the search options, shared by the viewer, the
// editor and Find File for the whole run.
#pragma once

#include "core/westring.h"

extern Westring word;
extern bool reverse;
extern bool casesense;
extern bool wholeWord;
