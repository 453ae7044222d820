// "Delete tree?": the question before a directory that holds anything is
// deleted with everything in it.
#pragma once

#include "core/westring.h"

// Asks about the tree at path.  With the typed answer (the default) only
// "YES" and Enter go on; with buttons (Confirmations bit 16) OK or All
// do, and All (which also sets del_all_trees) stops the question for the
// rest of the command.  Cancel is the default either way.
bool confirm_tree_deletion(const Westring& path);
