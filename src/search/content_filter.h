// A quick look at a file's bytes that rules out most files a content
// search would otherwise open as text: the bytes the searched text would
// take in any encoding the file may have (UTF-8, UTF-16 and UTF-32 in
// either byte order, the 8-bit code page) are looked for with a plain byte
// search, ASCII letters folded when case does not matter.  A file where
// none occurs cannot hold the text; one where some occurs is searched as
// text, which decides.
//
// The file is read with one open that never waits (a FIFO or a device is
// refused) and never past the size it had when it was listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/westring.h"

class ContentFilter {
public:
    ContentFilter(const Westring& text, bool caseSensitive, int codePage);

    // False when the text has characters whose cases the byte search
    // cannot fold; every file must then be searched as text.
    bool usable() const { return usable_; }

    enum Verdict { Absent, Possible, Unopenable };
    // The file name in the directory dirFd, of the given size.
    Verdict Look(int dirFd, const char* name, std::int64_t size) const;

private:
    bool Holds(const unsigned char* data, std::size_t n) const;

    std::vector<std::string> candidates_;
    std::size_t longest_ = 0;
    bool fold_ = false;
    bool usable_ = true;
};
