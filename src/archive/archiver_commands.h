// The command lines given to the archiver programs: how names are escaped
// for the archiver and quoted for the shell, how the "%a" and "%f"
// placeholders of a template are filled, and how the program a template
// names is found.
//
// A name reaches the archiver as exactly that name, whatever bytes it
// holds: archivers that read member names as wildcard patterns get the
// pattern characters escaped (or their literal-name switch), and every
// word is then quoted for the shell with QuoteName.
#pragma once

#include "core/westring.h"

// What one archiver's program does with the names it is given (indexed
// like ArchiverType).
struct ArchiverNaming {
    bool forward_slash;  // names use "/" (TAR)
    // Member names are wildcard patterns that a backslash escapes (zip,
    // unzip, rar); a leading "-" escaped so is no option either.
    bool escapes_patterns;
    // Switches that make the program take the names of a list file, or
    // of the command line, literally; null when it has none.
    const wchar_t* list_literal_switch;
    const wchar_t* line_literal_switch;
    // List files (with that switch) hold names ended by NUL bytes, not
    // line breaks, so any name fits.
    bool nul_separated_list;
    // "--" ends the options, so that a name may begin with "-".
    bool accepts_end_of_options;
    // The names of files to add are patterns too, escaped like members
    // (arj).
    bool patterns_on_disk;
    // Rewriting the archive leaves the old one as "<name>.bak" beside it,
    // over any file of that name (Debian's lha).
    bool leaves_backup;
};
const ArchiverNaming& archiver_naming(int type);

// A backslash before every "*", "?" and "!".
Westring ShellEscape(const Westring& text);
// A backslash before every "*", "?", "[", "]" and "\", so that an archiver
// that matches member names against patterns matches exactly this name.
Westring EscapePattern(const Westring& name);

// One panel entry named for an archiver: a file is prefix + name, a
// directory is dir_pattern with each "!" replaced by prefix + name.  For the
// command line the text is quoted as one shell word; for a list file it is
// left as it is and each blank of the pattern becomes a line break.
// pattern_escape escapes prefix + name with EscapePattern first.
Westring pentry2cmd(const Westring& name, bool directory, const Westring& prefix, const Westring& dir_pattern,
                    bool for_list_file, bool pattern_escape = false);

// The template with its first "%a" replaced by quoted_archive and its
// first "%f" by names; a missing "%a" is appended after a blank, then a
// missing "%f" likewise.
Westring FillArchiverPlaceholders(const Westring& command, const Westring& quoted_archive,
                                  const Westring& names);

// The template's first word looked for as a program, in the directory of
// qv first and then along the path; when found it is replaced by its full
// path, quoted.  False (the command unchanged) when it is not found.
bool FindArchiver(const Westring& command, Westring& out);
