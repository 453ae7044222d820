// The screen dump the end-to-end tests read.
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/console_fixture.h"
#include "console/keysyms.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(ConsoleTest, DumpHasCursorSizeTextAndAttributeLines) {
    con->PutStringAt(0, 0, L"h\xE9llo \x2500", 0x1E);
    con->PutStringAt(78, 24, L"\x01", 0x4F);
    con->SetCursorPos(3, 22);
    con->SetCursorType(15);
    std::vector<std::string> lines = Lines(con->ScreenDumpText());
    ASSERT_EQ(lines.size(), 2u + 25 + 25);
    EXPECT_EQ(lines[0], "cursor 3 22 15");
    EXPECT_EQ(lines[1], "size 80 25");
    EXPECT_EQ(lines[2], "h\xC3\xA9llo \xE2\x94\x80" + std::string(73, ' '));
    EXPECT_EQ(lines[2 + 24], std::string(78, ' ') + "\xE2\x98\xBA ");
    EXPECT_EQ(lines[27].substr(0, 16), "1e1e1e1e1e1e1e07");
    EXPECT_EQ(lines[27].size(), 160u);
    EXPECT_EQ(lines[51].substr(156), "4f07");
}

TEST_F(ConsoleTest, DumpIsWrittenWhenTheReaderBlocks) {
    std::string path = ::testing::TempDir() + "qv_dump_" + std::to_string(getpid());
    std::remove(path.c_str());
    con->SetScreenDumpPath(path);
    con->PutStringAt(0, 23, L"C:\\>", 0x07);

    std::thread program([] { getkey(); });
    ASSERT_TRUE(display.WaitIdle());
    std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[2 + 23].substr(0, 4), "C:\\>");

    // Nothing is written while a key is being handled, only when the
    // program waits again.
    display.Key('x');
    program.join();
    con->PutStringAt(0, 0, L"changed", 0x07);
    EXPECT_EQ(Lines(ReadFile(path))[2].substr(0, 7), std::string(7, ' '));
    std::thread again([] { getkey(); });
    ASSERT_TRUE(display.WaitIdle());
    EXPECT_EQ(Lines(ReadFile(path))[2].substr(0, 7), "changed");
    display.Key('y');
    again.join();
    std::remove(path.c_str());
}
