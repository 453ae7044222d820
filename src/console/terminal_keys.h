// The bytes a terminal sends for a key code while a child program runs.
#pragma once

#include <string>

// Characters go as UTF-8 (those below 128 as their one byte); function,
// cursor and editing keys as the escape sequences of an xterm, cursor keys
// with ESC O in application cursor mode.  Empty for keys a terminal has no
// bytes for.
std::string TerminalKeyBytes(int code, bool application_cursor);
