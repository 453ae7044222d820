// The file-information window (Ctrl-I): the labelled facts of one name.
#pragma once

#include <cstdint>

#include "core/westring.h"

// The size with thousands separators, then the compact six-column form in
// parentheses when that reads differently ("1,234,567 (1,205K)").
Westring FileInfoSizeFormat(std::uint64_t size);

// Shows the window for path (a link is described, not followed); nothing
// when path has no status.
void FileInfo(const Westring& path);
