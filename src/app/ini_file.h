// The ini file on disk: opening it, and replacing it safely.
#pragma once

#include "core/westring.h"

// The name the new file is written under before it replaces path: the file
// name cut after its last "." followed by "!!!" ("qv.ini" -> "qv.!!!").
Westring ini_temp_name(const Westring& path);

// Opens the ini file at path: for reading (O_RDONLY) the file itself; for
// writing (O_WRONLY) a new file under ini_temp_name(path), created
// exclusively after a stale one is removed.  The descriptor, or -1 with
// errno set.
int openini(const Westring& path, int flags);

// Replaces the file at path by bytes without a moment in which neither the
// old nor the complete new file exists: writes ini_temp_name(path) with an
// exclusive create (a stale one is removed first), gives it the old file's
// mode, flushes and closes it, checking each step, and renames it over
// path.  A symbolic link at path is kept; its target is replaced.  On
// failure the old file is untouched, the partial file removed, and the
// result is the system error with *failed_path the file it concerns.
int replace_file(const Westring& path, const Estring& bytes, Westring* failed_path);
