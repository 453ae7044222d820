// File Find's walk over a tree, as the dialog's scan thread runs it, for
// bench/find_file.sh to set beside find -name and grep -rl.  Prints the
// found paths, one a line, as those tools do.
//
//     find_file DIR MASK [TEXT]
#include <atomic>
#include <cstdio>

#include "search/file_scan.h"

namespace {

struct Printer : FileScanListener {
    void Found(const entry&, const Westring& path, std::int64_t) override {
        std::fputs(path.ToUTF8().c_str(), stdout);
        std::fputc('\n', stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: find_file DIR MASK [TEXT]\n");
        return 2;
    }
    FileScanOptions options;
    options.start = Westring(argv[1]);
    options.mask = qv::Mask(Westring(argv[2]));
    if (argc > 3)
        options.text = Westring(argv[3]);
    options.caseSensitive = true;
    std::atomic<bool> abort{false};
    Printer printer;
    FileScan scan(options, abort);
    return scan.Run(printer) ? 0 : 1;
}
