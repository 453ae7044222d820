// The lines of a syntax definition file and of the files it includes, as
// one stream: an included file is read in place of its "!include" line.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/westring.h"

// Refusals of Open besides the system's errors.
constexpr int ErrorIncludeCycle = -1001;
constexpr int ErrorIncludeDepth = -1002;

class CIniStack {
public:
    // Includes deeper than this are refused (a definition needs a few).
    static constexpr std::size_t MaxDepth = 16;
    // Definition files larger than this are refused, not read.
    static constexpr std::size_t MaxFileSize = 16 << 20;

    // Reads the file at path whole and makes it the innermost one: 0, the
    // system's error, ErrorIncludeCycle when the file (by device and inode)
    // is already being read, or ErrorIncludeDepth.
    int Open(const Westring& path);
    // The next line, trimmed, with the lines that a trailing "\" continues
    // joined to it; a line is never cut however long it is.  At the end of
    // an included file reading goes on in the file that included it; false
    // when every file has ended.
    bool gets(std::string& line);
    std::size_t Depth() const { return files_.size(); }

private:
    struct File {
        std::string bytes;
        std::size_t pos = 0;
        dev_t device = 0;
        ino_t inode = 0;
    };
    // The next line of the innermost file without its line end; false at
    // its end.
    bool RawLine(std::string& line);

    std::vector<File> files_;
};

// The message for an error of CIniStack::Open.
Westring IniStackMessage(int error);
// text without the blanks, tabs and line-end characters around it.
std::string TrimBlanks(const std::string& text);
