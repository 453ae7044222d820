// A console on a headless display with a terminal emulator attached, fed
// child output directly.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "console/ansi_terminal.h"
#include "console/console_fixture.h"
#include "console/scrollback.h"

// A test name from a table case's `name`: letters and digits kept, the
// rest made underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class TerminalTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        ScrollBack.Clear();
        ScrollBack.SetEnabled(true);
        ScrollBack.SetLimit(ScrollBackList::DefaultLimit);
    }
    void TearDown() override {
        con->EndPty();
        ScrollBack.Clear();
        ConsoleTest::TearDown();
    }

    // Attaches an emulator; fd is where keys go (-1: nowhere).
    void Attach(int default_attr = 0x07, int fd = -1) {
        con->SetAttr(default_attr);
        con->SetPty(fd);
    }
    void Feed(const std::vector<std::string>& chunks) {
        for (const std::string& chunk : chunks)
            con->Write(chunk.data(), chunk.size());
    }
    void Feed(const std::string& chunk) { con->Write(chunk.data(), chunk.size()); }

    // Row y as painted, trailing blanks removed.
    std::wstring Line(int y) {
        std::wstring s = display.RowText(y);
        s.erase(s.find_last_not_of(L' ') + 1);
        return s;
    }
    CAnsiTerminalEmulator& Terminal() { return *con->Terminal(); }
};
