/*
 * Decides which characters count as word characters and how far the cursor moves word-wise. The
 * wide form binary-searches a sorted table of inclusive code ranges, and the 8-bit form tests
 * fixed byte ranges. The Westring form of WordRight supplies the BriefWordRight setting.
 */
#include "tui/wordchars.h"

#include <algorithm>
#include <iterator>

#include "tui/config.h"

namespace {

struct CodeRange {
    wchar_t first;
    wchar_t last;
};

constexpr CodeRange UnicodeWordChar[] = {
#include "tui/wordchars_table.inc"
};

}  // namespace

bool iswordchar(wchar_t c) {
    // upper_bound finds the first range that starts after c, so only the range just before it can
    // hold c.
    auto it = std::upper_bound(std::begin(UnicodeWordChar), std::end(UnicodeWordChar), c,
                               [](wchar_t ch, const CodeRange& r) { return ch < r.first; });
    return it != std::begin(UnicodeWordChar) && c <= std::prev(it)->last;
}

bool iswordchar(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b == '_' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
           (b >= 128 && b <= 254);
}

int WordRight(const wchar_t* text, int length, bool brief) {
    int i = 0;
    if (brief) {
        while (i < length && !iswordchar(text[i]))
            ++i;
        while (i < length && iswordchar(text[i]))
            ++i;
        return i;
    }
    // The first character is always passed, so a cursor already on a word start reaches the next
    // word. For "ab cd" this gives 3 without brief, and 2 with brief.
    if (i < length)
        ++i;
    while (i < length && iswordchar(text[i]))
        ++i;
    while (i < length && !iswordchar(text[i]))
        ++i;
    return i;
}

int WordRight(const Westring& text) { return WordRight(text.c_str(), text.strlen(), config.BriefWordRight); }
