// Reading a whole file into memory, for the program's own files (the ini
// file, history, menus, help, ...), which a mistake or a hostile hand may
// have made into a FIFO, a device or something enormous.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/westring.h"

namespace qv {
// Reads the file at path into bytes.  Only a regular file (links followed)
// of at most max_size bytes is read; it is opened without blocking, so a
// FIFO cannot hang the caller and a device is never opened at all.
// 0, or the error: the system's (ENOENT for a missing file),
// ErrorNotRegularFile, or EFBIG for a file larger than max_size.  bytes is
// left empty on error.
int ReadWholeFile(const Westring& path, std::string& bytes, std::size_t max_size);
}  // namespace qv

// Reads the first max_lines lines of the file at path, under the same
// rules, each without its line end (LF, or CR LF) and cut to
// max_line_bytes bytes; the rest of a long line is skipped, not taken for
// a line of its own.  Reading stops there, so a huge file costs no more
// than the lines asked for (and the long lines among them).
int ReadFileLines(const Westring& path, std::vector<std::string>& lines, std::size_t max_lines,
                  std::size_t max_line_bytes);
