// Any help file must read without a crash or a read past its bytes, and
// every page read must hold only what its record held.
#include <cstdint>
#include <string>

#include "tui/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const HelpParse parse = parse_help(bytes);
    std::size_t text = 0;
    for (const HelpPage& page : parse.pages)
        for (const Westring& line : page.lines)
            text += static_cast<std::size_t>(line.strlen()) + 1;
    // Each page costs four header bytes besides its text.
    if (text + 4 * parse.pages.size() > size + parse.pages.size())
        __builtin_trap();
    return 0;
}
