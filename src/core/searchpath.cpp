/*
 * Splits the colon-separated PATH and the appended list into directory strings, then checks each
 * directory in turn for an executable regular file of the given name.
 */
#include "core/searchpath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void AddElements(const Westring& list, WestringStore& store) {
    const wchar_t* start = list.c_str();
    for (;;) {
        const wchar_t* end = start;
        // Scans to a colon or the terminator; an empty element, as in "a::b" or a leading colon,
        // adds nothing.
        while (*end && *end != L':')
            ++end;
        if (end > start)
            store.AddObject(new Westring(Westring::FromChars(start, int(end - start))));
        if (*end == 0)
            return;
        start = end + 1;
    }
}

}  // namespace

void GetPaths(WestringStore& store, const Westring& path_append) {
    Westring path;
    // With PATH unset, only path_append is searched.
    if (const char* env = getenv("PATH"))
        path.FromUTF8(env);
    AddElements(path, store);
    AddElements(path_append, store);
}

namespace qv {

Westring FindOnSearchPath(const Westring& program, const Westring& path_append) {
    WestringStore dirs;
    GetPaths(dirs, path_append);
    for (const Westring* dir : dirs) {
        Westring candidate = dir->AppendBackslash() + program;
        Estring utf8 = candidate.ToUTF8();
        struct stat st;
        // stat follows links and rejects directories and other non-regular files; access with X_OK
        // then checks execute permission for the real user, so a file that can't be executed is
        // passed over.
        if (stat(utf8.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(utf8.c_str(), X_OK) == 0)
            return candidate;
    }
    return Westring();
}

}  // namespace qv
