// Replacing a text in one file, in the file's own encoding (a detected
// Unicode format, or the given code page for an 8-bit file).
//
// The new contents go through ReplacementFile: a new file beside the old
// one, flushed, given the old file's mode and owner and renamed over it,
// so a failure at any step leaves the file byte for byte as it was.  A
// symbolic link stays a link (the file at the end of its chain is
// replaced).  A file with several hard links is not rewritten, since a
// rename would split it from its other names; neither is a file without a
// match, nor one whose encoding cannot hold the replacement.
#pragma once

#include <cstdint>

#include "core/random_file.h"
#include "core/replace_file.h"
#include "core/westring.h"

struct TextReplacement {
    Westring text;
    Westring replacement;
    bool caseSensitive = false;
    bool wholeWord = false;
    int codePage = 0;  // of 8-bit files; 0: the default text code page
};

enum class ReplaceStatus {
    Replaced,     // the file was rewritten (count says how often)
    NoMatch,      // nothing to replace; the file was not touched
    Unencodable,  // the file's encoding cannot hold the replacement
    HardLinks,    // the file has other names; not touched
    Failed,       // error says why; the file is as it was
};

struct ReplaceOutcome {
    ReplaceStatus status = ReplaceStatus::NoMatch;
    int count = 0;
    int error = 0;
    // Where the error happened (the file, or its new copy).
    Westring errorPath;
};

ReplaceOutcome ReplaceInFile(const Westring& path, const TextReplacement& what);

// Copies the bytes of source from position up to end to target in blocks
// of at most 4096 bytes; position ends where the copy stopped.  0 or the
// error of the read or write.
int CopyFileData(RandomFile& source, qv::ReplacementFile& target, std::int64_t& position, std::int64_t end);
