/*
 * The shared search text and options, with every option off at start.
 */
#include "viewer/search_options.h"

Westring word;
bool reverse = false;
bool casesense = false;
bool wholeWord = false;
