// Compiles the help sources (data/help/*.txt, one page a file) into the
// help file the program reads: help_compiler OUTPUT SOURCE...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tui/help_file.h"

// Reads each source whole and in binary, hands them to compile_help in argument order, and writes
// the result to OUTPUT, exiting 2 on bad usage and 1 on a read, compile or write failure. OUTPUT
// is opened only after compiling succeeds, so a failed compile leaves any existing file untouched.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s output source...\n", argv[0]);
        return 2;
    }
    std::vector<HelpSource> sources;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        sources.push_back({argv[i], text.str()});
    }
    std::string compiled, message;
    if (!compile_help(sources, compiled, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(compiled.data(), static_cast<std::streamsize>(compiled.size()));
    out.close();
    // Checked after close so that errors while flushing the buffered data count too; the partial
    // file is then removed.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
