// Times CTextFile::Search over a file given on the command line, for
// bench/text_search.sh to set beside grep -c on the same file.
//
//     text_search FILE PATTERN [i]     (i: case-insensitive)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/thread.h"
#include "tui/text_file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_search FILE PATTERN [i]\n");
        return 2;
    }
    CTextFile file;
    if (int e = file.Open(argv[1])) {
        std::fprintf(stderr, "cannot open %s: %d\n", argv[1], e);
        return 1;
    }
    const bool caseSensitive = argc < 4 || std::strcmp(argv[3], "i") != 0;
    const double start = GetRelativeTime();
    const std::int64_t found = file.Search(Westring(argv[2]), -1, caseSensitive, false, false);
    std::printf("%lld %.3f\n", static_cast<long long>(found), GetRelativeTime() - start);
    return found >= 0 ? 0 : 1;
}
