// Copying and moving one entry (a file, a link or a whole directory tree)
// with the questions it may need, and the transfer underneath.
//
// Results: 0 done; -1 the whole command is abandoned; any other value the
// entry was not done (it stays tagged): an errno value, CopySkipped, or
// CopySourceWritten from copyfile.
//
// A target is never destroyed before its replacement is complete: new
// contents go to a file of our own beside it, created exclusively, and
// that file is renamed over the target only when the copy, flush and close
// succeeded; a failed or cancelled copy leaves the old target as it was
// and no file of ours behind.  A move removes a source only after it was
// copied completely.  Whether two names are the same file is decided by
// device and inode.
#pragma once

#include <sys/stat.h>

#include "core/westring.h"
#include "fileops/file_place.h"

class copy_status;
class DescriptionFile;

// The entry was skipped (it stays tagged).
constexpr int CopySkipped = 0x10000;
// The source is open for writing by some program.
constexpr int CopySourceWritten = 0x10001;

// copyfile flags.
enum : int {
    CopyEvenIfWritten = 1,  // copy a source that is open for writing
    CopyInsideTree = 2,     // the entry lies inside a directory being copied
};

// source and target are full paths; index of count tagged entries (count 1:
// no counter is shown).  desc is the description file of source's
// directory, or null.
int copy_file(const Westring& source, const Westring& target, int index, int count, copy_status* status,
              DescriptionFile* desc);
int move_file(const Westring& source, const Westring& target, int index, int count, copy_status* status,
              DescriptionFile* desc);

// The transfer itself, without questions about existing targets: 0, an
// errno value (EEXIST: the target is in the way and overwrite was not
// given), CopySkipped, CopySourceWritten, or -1.
int copyfile(const Westring& source, const Westring& target, bool overwrite, bool move, copy_status* status,
             DescriptionFile* desc, int flags);

// The same on open places: what the walk through a tree uses.
int copy_place(const FilePlace& source, const FilePlace& target, int index, int count, bool move,
               copy_status* status, DescriptionFile* desc, int flags);
int transfer_place(const FilePlace& source, const FilePlace& target, bool overwrite, bool move,
                   copy_status* status, DescriptionFile* desc, int flags);

// Copying the directory at source (status st) to target would put it
// inside itself: target is that directory, or lies anywhere below it.
bool directory_into_itself(const FilePlace& source, const struct stat& st, const FilePlace& target);
