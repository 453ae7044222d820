// Reading the ini file's lines into the configuration record.
//
// The file is a sequence of sections; a line is a section header, a
// "key=value" line or a "mask: value" association line.  Anything else
// (comments, blank lines, unknown headers) is skipped.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "tui/config.h"

namespace qv {
// Sections in their numbering: the ten archivers first, in archiver order.
enum IniSection {
    FirstArchiverSection = 0,
    AssociationsSection = ArchiverCount,
    ViewerAssociationsSection,
    EditorAssociationsSection,
    ColoursSection,
    DirectoryColoursSection,
    EnvironmentSection,
    GeneralOptionsSection,
    IniSectionCount
};

// "[Archiver:ZIP]" ... "[General Options]".
extern const char* const ini_section_names[IniSectionCount];

// The section whose header is exactly line (case included), or -1.
int find_section(const char* line);

// Receives the reader's complaints: a message and the name it concerns
// (may be empty).
using IniReport = std::function<void(const Westring& message, const Westring& name)>;

class IniReader {
public:
    // With reload set only the associations, the environment and the
    // archiver texts are taken; the general options stay as they are.
    IniReader(Config& cfg, bool reload, IniReport report);

    // One line without its line end.  Lines are counted for messages.
    void config_line(const char* line);
    // A whole file: lines end at LF, CR LF or a lone CR; a UTF-8 byte-order
    // mark at the start is skipped.
    void read(const char* text, std::size_t size);

    int section() const { return section_; }

private:
    void association_line(const Estring& line, int colon);
    void key_line(const Estring& key, const Estring& value);
    void general_option(const Estring& key, const Estring& value);
    void environment_line(const Estring& name, const Estring& value);

    Config& cfg_;
    bool reload_;
    IniReport report_;
    int section_ = GeneralOptionsSection;
    int line_number_ = 0;
    // Where each name of cfg_.environment stands: a file of many
    // "[Environment]" lines must not be searched once per line.
    std::unordered_map<std::string, std::size_t> environment_index_;
};
}  // namespace qv

// text without any white-space character: lists such as a drive list may
// be written with blanks that mean nothing ("c: d:" -> "c:d:").
Estring despace(const Estring& text);

namespace qv {
// Corrections applied after the first read: every number is brought into
// its key's range (the nearest end of it), and values that would make the
// program unusable become their defaults.
void normalise_config(Config& cfg);
}  // namespace qv
