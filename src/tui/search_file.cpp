/*
 * Wraps CTextFile::Search so the Break key can stop it, and maps its results onto SearchBroken and
 * SearchNotFound. SearchFile temporarily makes the file look like a code-page file whose text
 * starts at offset 0, searches, and then restores the saved format fields. SearchText does that
 * only for code-page files and otherwise searches in the file's own encoding.
 */
#include "tui/search_file.h"

#include "console/console.h"

namespace {

// Runs the file's own search with the Break key armed.
std::int64_t BreakableSearch(CTextFile& file, std::int64_t start, const Westring& pattern, bool reverse,
                             bool caseSensitive, bool wholeWord) {
    if (pattern.empty())
        return SearchBroken;
    // A break that came before the search (from another thread too) is
    // kept, never overwritten.
    int outer = break_status.load();
    // This compare-exchange loop sets the status to 1 unless it is 2, reloading outer whenever
    // another thread changed it in the meantime.
    while (outer != 2 && !break_status.compare_exchange_weak(outer, 1)) {
    }
    if (outer == 2)
        return SearchBroken;
    const std::int64_t found = file.Search(pattern, start, caseSensitive, wholeWord, reverse);
    // The previous status is put back. A 2 left there by the search means it was broken.
    const bool broken = break_status.exchange(outer) == 2;
    if (broken)
        return SearchBroken;
    // Any negative result from Search becomes SearchNotFound.
    return found < 0 ? SearchNotFound : found;
}

}  // namespace

std::int64_t SearchFile(CTextFile& file, std::int64_t start, const Westring& pattern, bool reverse,
                        bool caseSensitive, bool wholeWord, int codePage) {
    const EFileFormat format = file.format;
    const int filePage = file.codePage;
    const std::int64_t dataStart = file.dataStart;
    const bool swapBytes = file.swapBytes;
    // With dataStart 0, a byte-order mark is searched as text. swapBytes is saved because Search
    // recomputes it.
    file.format = CodePage;
    file.codePage = codePage != 0 ? codePage : DefaultTextCodePage();
    file.dataStart = 0;
    const std::int64_t found = BreakableSearch(file, start, pattern, reverse, caseSensitive, wholeWord);
    file.format = format;
    file.codePage = filePage;
    file.dataStart = dataStart;
    file.swapBytes = swapBytes;
    return found;
}

std::int64_t SearchText(CTextFile& file, std::int64_t start, const Westring& pattern, bool reverse,
                        bool caseSensitive, bool wholeWord, int codePage) {
    if (file.format == CodePage)
        return SearchFile(file, start, pattern, reverse, caseSensitive, wholeWord, codePage);
    return BreakableSearch(file, start, pattern, reverse, caseSensitive, wholeWord);
}
