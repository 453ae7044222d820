// The offsets the user types in hex.
#pragma once

#include <cstdint>

#include "core/westring.h"

// The value of the leading hex digits of text (either case); 0 when text
// does not start with one.  A value too large for a file offset stays at
// the largest offset instead of wrapping round.
std::int64_t xtoi(const Westring& text);
