// The answers and state that hold for one file command (copy, move,
// delete): each command resets them when it starts, so an All or None
// given to one command never carries into the next.
#pragma once

#include <memory>

class Win;

// How a file command treats a target that exists already.
enum OverwriteMode { OverwriteAsk = 0, OverwriteAlways = 1, OverwriteNever = 2, OverwriteIfOlder = 3 };

// Answers to "File is Read Only, Delete anyway?" and its directory twin.
enum ReadOnlyAnswer { ReadOnlyAsk = 0, ReadOnlyDeleteAll = 1, ReadOnlySkipAll = 2 };

extern int overwrite_mode;
// The user answered All to merging into an existing directory.
extern bool merge_all;
// Files open for writing: 0 ask, 1 copy them, -1 skip them.
extern signed char read_written_all;
extern int del_all_RO;
extern bool del_force;
extern bool del_all_trees;
// Names of files copied out of directories become lower case (the source
// lies on a file system listed in CaseFilter).
extern bool case_filter;
// The progress window shared by every file of one copy or move.
extern std::unique_ptr<Win> fwin;

// Forgets every answer and closes the progress window.
void ResetFileGlobals();
