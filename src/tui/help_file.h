// The compiled help file: a sequence of records, each a 16-bit signed
// little-endian page number, a 16-bit signed little-endian record length
// (counting these four bytes) and the page's lines, 8-bit text in code page
// 850, each ended by a 0 byte.  The record numbered HelpEndPage ends the
// search and is what a missing page shows.
#pragma once

#include <string>
#include <vector>

#include "core/westring.h"

constexpr int HelpEndPage = 30000;
constexpr int HelpCodePage = 850;
// A record's length must fit its signed 16-bit field.
constexpr int MaxHelpRecord = 32767;

struct HelpPage {
    int number = 0;
    std::vector<Westring> lines;
};

// The pages of a help file's bytes, up to and including the end record.
// Every record length is checked against the bytes left: a length below 4
// or past the end stops the reading there, with the pages read so far and
// ok false.  A page's last line without its 0 byte is kept as far as it
// goes.
struct HelpParse {
    std::vector<HelpPage> pages;
    bool ok = true;
};
HelpParse parse_help(const std::string& bytes);

// One page of help source text (UTF-8): a first line "@page N", then the
// page's lines as they are shown.
struct HelpSource {
    std::string name;  // for messages
    std::string text;
};

// The compiled file of the sources, the end page last whatever its place;
// false with a message naming the source for a missing or bad "@page" line,
// a page number given twice or out of the 16-bit range, no end page, a
// character code page 850 cannot hold, or a page too long for one record.
bool compile_help(const std::vector<HelpSource>& sources, std::string& compiled, std::string& message);
