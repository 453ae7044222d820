// What the archive commands share: the entries a command works on, and
// how the members of an archive's current directory are named.
#pragma once

#include <vector>

#include "archive/archiver_batches.h"
#include "core/westring.h"

struct PANEL;
class Archive;

// The tagged entries of the panel, or its current one; never "..".
std::vector<JobItem> selected_items(const PANEL& panel);
// Untags the entries whose items are done.
void untag_done(PANEL& panel, const std::vector<JobItem>& items);

// What goes before the names of the current directory's members: the
// directory and "/" ("" at the root), with "./" in front when the archive
// stores its names so.
Westring member_prefix(const Archive& archive);

// Runs the archive's Delete command on items of its current directory:
// 0, the archiver's status, or -1 (after a message) when the type has no
// Delete command.
int delete_members(Archive& archive, std::vector<JobItem>& items, bool several);
