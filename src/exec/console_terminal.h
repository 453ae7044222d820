// The console's terminal emulator as the terminal of a child program.
#pragma once

#include "exec/child_process.h"

class ConsoleTerminal : public ChildTerminal {
public:
    void Attach(int master) override;
    void Output(const char* data, std::size_t n) override;
    void Detach() override;
};
