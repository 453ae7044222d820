// Telling graphical programs from console programs, so that a graphical
// one starts detached instead of in the terminal.
#pragma once

#include "core/westring.h"

// The program is an ELF file whose own dynamic section names a libX11
// library among the libraries it needs.  The file is read, never run (a
// crafted program must not get to execute by being looked at), and only
// its own needs count: a console program that some library of it pulls
// libX11 into still runs in the terminal.  False for anything that is not
// a readable regular ELF file.
bool IsX11(const Westring& program);
