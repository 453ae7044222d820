// Pseudo-terminals for the programs the command line runs.
#pragma once

#include <sys/ioctl.h>
#include <termios.h>

#include <string>

// Opens a pseudo-terminal: the master (close-on-exec, no controlling
// terminal) and its slave, both blocking, so that a child's standard
// input, output and error never fail with EAGAIN.  The slave gets
// settings (or, when null, the line discipline's defaults with VERASE ^H,
// the byte Backspace sends, and UTF-8 input) and the window size (when not
// null); name receives the slave's path when not null.  0, or -1 with the
// step that failed printed on standard error.
int openpty(int& master, int& slave, std::string* name, const termios* settings, const winsize* size);
