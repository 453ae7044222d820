// Naming many entries to an archiver: on its command line in batches that
// keep each line under 1020 characters, or in one list file when the
// archiver takes one.
#pragma once

#include <vector>

#include "core/westring.h"

// One operation of one archiver.
struct ArchiverJob {
    int type = 0;          // ArchiverType
    Westring command;      // the template: Extract, Compress or Delete
    Westring list_switch;  // that operation's list-file switch; empty: none
    Westring dir_pattern;  // that operation's directory pattern
    Westring archive;      // the archive's path
    Westring prefix;       // put before each name ("/"-separated for TAR)
    // The names are members of the archive (extraction, deletion) rather
    // than files on disk in the working directory (adding).
    bool members = true;
    // The command rewrites the archive (adding, deleting).
    bool rewrites_archive = false;
};

enum class ArchiverOperation { Extract, Add, Delete };

// The job of the configured archiver of type for the operation: its
// template, and the list-file switch and directory pattern the operation
// uses (deleting uses the adding ones).
ArchiverJob archiver_job(int type, ArchiverOperation operation, const Westring& archive,
                         const Westring& prefix);

struct JobItem {
    Westring name;
    bool directory = false;
    bool done = false;  // set once the archiver succeeded on it
};

// Runs the job for the items (several: the tagged entries of a panel,
// else the one current entry): 0, or the first non-zero exit status;
// batches after a failed one are not run.  A file name beginning with "-"
// is given as "./name"; a member name beginning with "-" goes in a list
// file, escaped, or after "--", whichever the archiver allows, and is
// refused with a message when it allows none.
int ExecMultiFile(const ArchiverJob& job, std::vector<JobItem>& items, bool several);

constexpr int ArchiverLineLimit = 1020;
