// The machine's physical memory, for the information panel.
#pragma once

#include <cstdint>

// Bytes of physical memory: all of it, and what is free now.  0 when the
// system does not tell.
std::uint64_t QueryTotalPhysicalMem();
std::uint64_t QueryAvailPhysicalMem();
