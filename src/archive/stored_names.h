// Archivers that match the names they are given exactly, with no
// directory patterns (Debian's lha, and zip when deleting), are given a
// directory as every name stored below it; arj, which can only recurse
// into every name it adds (and then adds a same-named file of every
// subdirectory too), is given a directory to add as the files below it.
#pragma once

#include <vector>

#include "archive/archiver_batches.h"

class Archive;

// Whether the archiver of type needs a directory named member by member,
// or file by file, for the operation.
bool names_directories_by_members(int type, ArchiverOperation operation);

// ExecMultiFile on items of the archive's current directory, each
// directory item first replaced by the stored names below it (itself
// included when it is stored) when the job's archiver needs that; a
// directory item is done when all its names are.
int ExecOnMembers(const Archive& archive, ArchiverOperation operation, const ArchiverJob& job,
                  std::vector<JobItem>& items, bool several);

// ExecMultiFile adding items of the working directory, each directory
// item first replaced by the files below it when the job's archiver needs
// that; a directory item is done when all its files are (so an empty one
// never is).
int ExecOnFiles(const ArchiverJob& job, std::vector<JobItem>& items, bool several);
