/*
 * Locates programs and tells whether files are executable. PathSearch takes a name containing "/"
 * as it stands when stat finds it. Any other name is tried in each directory of PATH extended by
 * PathAppend, split on ":", until a regular file with execute access turns up. GetProgramType
 * looks only at the execute bits.
 */
#include "exec/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/userdb.h"
#include "exec/environment.h"
#include "panels/entry.h"
#include "tui/config.h"

namespace {

bool stat_of(const Westring& path, struct stat& st) { return stat(path.ToUTF8().c_str(), &st) == 0; }

bool executable_file(const Westring& path) {
    struct stat st;
    return stat_of(path, st) && S_ISREG(st.st_mode) && access(path.ToUTF8().c_str(), X_OK) == 0;
}

}  // namespace

bool PathSearch(const Westring& name, Westring& result) {
    if (name.empty())
        return false;
    if (name.chr(L'/') >= 0) {
        struct stat st;
        if (!stat_of(name, st))
            return false;
        // A name with a slash only has to exist. It is not checked for execute permission or for
        // being a regular file.
        result = name;
        return true;
    }
    const char* path = SessionEnv.Get("PATH");
    Westring dirs;
    dirs.FromUTF8(extended_path(path && *path ? path : ".", config.PathAppend).c_str());
    const wchar_t* start = dirs.c_str();
    for (;;) {
        const wchar_t* end = start;
        while (*end && *end != L':')
            ++end;
        // Empty elements, as in "/bin::/usr/bin", are skipped rather than read as the current
        // directory.
        if (end > start) {
            const Westring candidate =
                Westring::FromChars(start, static_cast<int>(end - start)).AppendBackslash() + name;
            if (executable_file(candidate)) {
                result = candidate;
                return true;
            }
        }
        if (*end == 0)
            return false;
        start = end + 1;
    }
}

int GetProgramType(const Westring& name) {
    struct stat st;
    // Any execute bit counts for any file type, directories included.
    if (stat_of(name, st) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        return ProgramExecutable;
    return ProgramOther;
}

// The lowest bit of what MyPermissions returns for the entry's mode, owner and group decides.
bool IsExecutable(const entry& e) { return MyPermissions(e.mode, e.owner, e.group) & 1; }
