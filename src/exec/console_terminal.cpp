/*
 * Connects a child program's pseudo-terminal to the console: attaches its master, writes the
 * child's output to the console, and ends the link.
 */
#include "exec/console_terminal.h"

#include "console/console.h"

void ConsoleTerminal::Attach(int master) { console->SetPty(master); }

void ConsoleTerminal::Output(const char* data, std::size_t n) { console->Write(data, n); }

void ConsoleTerminal::Detach() { console->EndPty(); }
