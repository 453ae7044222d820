// Error numbers and their text.  Operating-system helpers return 0 or an
// errno value; a few private codes name what the system has no number for.
#pragma once

#include "core/westring.h"

// An enumeration has no entries left.
constexpr int ErrorNoMoreFiles = 0x40000001;
// The medium is not ready.
constexpr int ErrorNotReady = 0x40000002;
// A file to be read whole or replaced is a device node, FIFO, socket or
// directory (or a link to one).
constexpr int ErrorNotRegularFile = 0x40000003;

// The system's message for code followed by " (code)": the one way error
// numbers reach the user.
Westring GetOSErrorMessage(int code);
// The message alone, trailing white space removed.
Estring GetOSErrorMsg(int code);
