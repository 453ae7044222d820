#include "archive/archiver_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/qvfilename.h"
#include "core/strutil.h"
#include "exec/program_lookup.h"
#include "tui/config.h"

namespace {

// zip and unzip read member names as patterns and honour "\" escapes; zip
// takes a list file's names literally with "-nw".  arj reads every name,
// of a member or of a file to add, on its line or in its list, as a
// pattern that "\" escapes.  7z has "-spd" for literal names, GNU tar
// reads NUL-separated list files verbatim with "--null" and never treats
// extracted names as patterns.  rar's patterns take the same escapes in its
// documentation; the other archivers have no such means, so their names go
// as they are.
const ArchiverNaming namings[qv::ArchiverCount] = {
    {false, true, L"-nw", nullptr, false, false, false, false},    // ZIP
    {false, true, nullptr, nullptr, false, true, false, false},    // RAR
    {false, false, nullptr, nullptr, false, false, false, true},   // LHARC
    {false, true, nullptr, nullptr, false, false, true, false},    // ARJ
    {false, false, nullptr, nullptr, false, false, false, false},  // ACE
    {false, false, nullptr, nullptr, false, false, false, false},  // HA
    {false, false, nullptr, nullptr, false, false, false, false},  // GZIP
    {true, false, L"--null", nullptr, true, true, false, false},   // TAR
    {false, false, L"-spd", L"-spd", false, true, false, false},   // 7ZIP
    {false, false, nullptr, nullptr, false, false, false, false},  // BZIP2
};

Westring escape_chars(const Westring& text, const wchar_t* chars) {
    Westring out;
    for (const wchar_t* p = text.c_str(); *p; ++p) {
        for (const wchar_t* c = chars; *c; ++c)
            if (*p == *c) {
                out += L'\\';
                break;
            }
        out += *p;
    }
    return out;
}

// The first occurrence of placeholder replaced; false when there is none.
bool replace_first(Westring& text, const wchar_t* placeholder, const Westring& by) {
    const int at = text.instr(Westring(placeholder));
    if (at < 0)
        return false;
    text = text.left(at) + by + text.mid(at + 2);
    return true;
}

bool executable_file(const Westring& path) {
    struct stat st;
    const Estring bytes = path.ToUTF8();
    return stat(bytes.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(bytes.c_str(), X_OK) == 0;
}

}  // namespace

const ArchiverNaming& archiver_naming(int type) { return namings[type]; }

Westring ShellEscape(const Westring& text) { return escape_chars(text, L"*?!"); }

Westring EscapePattern(const Westring& name) {
    Westring escaped = escape_chars(name, L"*?[]\\");
    // "\-" matches "-" and is no option.
    if (escaped[0] == L'-')
        escaped = Westring(L"\\") + escaped;
    return escaped;
}

Westring pentry2cmd(const Westring& name, bool directory, const Westring& prefix, const Westring& dir_pattern,
                    bool for_list_file, bool pattern_escape) {
    Westring path = prefix + name;
    if (pattern_escape)
        path = EscapePattern(path);
    Westring text;
    if (!directory) {
        text = path;
    } else {
        for (const wchar_t* p = dir_pattern.c_str(); *p; ++p) {
            if (*p == L'!')
                text += path;
            else if (*p == L' ' && for_list_file)
                text += L'\n';
            else
                text += *p;
        }
    }
    return for_list_file ? text : QuoteName(text);
}

Westring FillArchiverPlaceholders(const Westring& command, const Westring& quoted_archive,
                                  const Westring& names) {
    Westring line = command;
    if (!replace_first(line, L"%a", quoted_archive))
        line += Westring(L" ") + quoted_archive;
    if (!replace_first(line, L"%f", names))
        line += Westring(L" ") + names;
    return line;
}

bool FindArchiver(const Westring& command, Westring& out) {
    out = command;
    const int blank = command.chr(L' ');
    const Westring program = blank < 0 ? command : command.left(blank);
    if (program.empty())
        return false;
    Westring found;
    const Westring beside_qv = qv::program_path().path() + L"/" + program;
    if (program.chr(L'/') < 0 && executable_file(beside_qv))
        found = beside_qv;
    else if (!PathSearch(program, found))
        return false;
    out = QuoteName(found) + (blank < 0 ? Westring() : command.mid(blank));
    return true;
}
