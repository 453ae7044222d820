// Reading a whole file into memory, for the program's own files (the ini
// file, history, menus, help, ...), which a mistake or a hostile hand may
// have made into a FIFO, a device or something enormous.
#pragma once

#include <cstddef>
#include <string>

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
