// Any definition file must load, and any text must colour, without a
// crash or a runaway.  The input is a definition file, a line "=====",
// and the text to colour as a file named sample.t.  Besides not crashing:
// every line takes as many cells as its characters with tabs expanded,
// the context stack stays within its cap, and colouring resumed from the
// state saved at a line gives what colouring from the start gave.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/line_colouring.h"
#include "viewer/syntax_highlighter.h"

namespace {

constexpr int TabWidth = 4;
constexpr int MaxCells = 256;

// The definition lives in a memory file, so no run touches the disk.
const Westring& DefinitionPath(const std::string& bytes) {
    static const int fd = memfd_create("qvsyntax.ini", 0);
    static const Westring path = Westring(("/proc/self/fd/" + std::to_string(fd)).c_str());
    if (ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        __builtin_trap();
    return path;
}

std::vector<Westring> Lines(const std::string& text) {
    std::vector<Westring> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        Westring line;
        line.FromUTF8(text.data() + pos, end - pos);
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

std::vector<CellString> Colour(SyntaxHighlighter& highlighter, const std::vector<Westring>& lines,
                               std::size_t from,
                               std::vector<std::unique_ptr<SyntaxHighlighterState>>* states) {
    std::vector<CellString> rows;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (states)
            states->push_back(highlighter.SaveState());
        rows.emplace_back();
        highlighter.ProcessLine(lines[i].c_str(), lines[i].strlen(), TabWidth, rows.back(), MaxCells);
        const int expected = CellLength(lines[i].c_str(), lines[i].strlen(), TabWidth);
        if (rows.back().length() != std::min(expected, MaxCells))
            __builtin_trap();
        if (highlighter.State().Depth() > CContextStack::MaxDepth)
            __builtin_trap();
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n=====\n");
    const std::string definition = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 7);

    SyntaxHighlighter highlighter(0x1B);
    highlighter.LoadDef(DefinitionPath(definition), Westring(L"sample.t"));
    const std::vector<Westring> lines = Lines(text);
    std::vector<std::unique_ptr<SyntaxHighlighterState>> states;
    const std::vector<CellString> from_start = Colour(highlighter, lines, 0, &states);
    const std::size_t middle = lines.size() / 2;
    if (middle < states.size()) {
        highlighter.LoadState(states[middle].get());
        const std::vector<CellString> resumed = Colour(highlighter, lines, middle, nullptr);
        for (std::size_t i = 0; i < resumed.size(); ++i)
            if (!(resumed[i] == from_start[middle + i]))
                __builtin_trap();
    }
    return 0;
}
