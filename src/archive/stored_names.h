// Archivers that match the names they are given exactly, with no
// directory patterns (Debian's lha, and zip when deleting), are given a
// directory as every name stored below it.
#pragma once

#include <vector>

#include "archive/archiver_batches.h"

class Archive;

// Whether the archiver of type needs a directory named member by member
// for the operation.
bool names_directories_by_members(int type, ArchiverOperation operation);

// ExecMultiFile on items of the archive's current directory, each
// directory item first replaced by the stored names below it (itself
// included when it is stored) when the job's archiver needs that; a
// directory item is done when all its names are.
int ExecOnMembers(const Archive& archive, ArchiverOperation operation, const ArchiverJob& job,
                  std::vector<JobItem>& items, bool several);
