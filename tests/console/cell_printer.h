// Readable ScreenCell values in test failure messages.
#pragma once

#include <ostream>

#include "console/screencell.h"

inline void PrintTo(const ScreenCell& c, std::ostream* os) {
    *os << "U+" << std::hex << unsigned(c.ch) << "/" << unsigned(c.attr) << std::dec;
}
