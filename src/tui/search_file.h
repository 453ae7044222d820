// Searching the bytes of a file as text of one 8-bit code page, whatever
// encoding the file was found to have: the viewer's search in code-page
// files, and Find File's content search and replace.
#pragma once

#include <cstdint>

#include "core/westring.h"
#include "tui/text_file.h"

// Results of SearchFile besides an offset.
constexpr std::int64_t SearchBroken = -1;
constexpr std::int64_t SearchNotFound = -2;

// The offset of the first match at or after start (reverse: the last one
// ending at or before start), SearchNotFound, or SearchBroken when the
// pattern is empty or the Break key stopped the search.  Code page 0 is
// the default text code page.  Case-insensitive compares the characters
// upper-cased; whole word wants no word character on either side.  The
// break status is 1 during the search (the Break key may stop it) and
// restored afterwards.  The file's own format is left as it was.
std::int64_t SearchFile(CTextFile& file, std::int64_t start, const Westring& pattern, bool reverse,
                        bool caseSensitive, bool wholeWord, int codePage);

// The same search in the encoding the file was found to have: a Unicode
// file as its format says, an 8-bit one in codePage (0: the default).
std::int64_t SearchText(CTextFile& file, std::int64_t start, const Westring& pattern, bool reverse,
                        bool caseSensitive, bool wholeWord, int codePage);
