// Size and free space of the file system that holds a path.
#pragma once

#include <cstdint>

#include "core/westring.h"

// total = all blocks, free = blocks available to unprivileged users, both
// in bytes; blocksize = the allocation unit in bytes.  0 or an errno value.
int qvGetDiskSpace(const Westring& path, std::uint64_t& total, std::uint64_t& free, std::uint64_t& blocksize);
