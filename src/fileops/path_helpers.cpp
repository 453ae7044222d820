/*
 * Standalone helpers with no shared state: the temporary directory from the environment, a listing
 * test for a directory, doubling of the command character, trimming one trailing separator, and a
 * count phrase.
 */
#include "fileops/path_helpers.h"

#include <cstdio>

#include <cstdlib>
#include <cwchar>

#include "core/direnum.h"
#include "core/oserror.h"
#include "tui/config.h"

Westring TmpDir() {
    // An empty value counts as unset, so TMP set to "" falls through to TEMP and then to /tmp.
    for (const char* variable : {"TMP", "TEMP"})
        if (const char* value = std::getenv(variable); value && *value)
            return Westring(value);
    return Westring(L"/tmp");
}

bool ValidDirectory(const Westring& path) {
    qv::DirEnumerator listing;
    if (listing.Open(path) != 0)
        return false;
    qv::DirEntryInfo info;
    const int err = listing.Next(info);
    // ErrorNoMoreFiles from the first Next still counts as valid, so a directory with nothing to
    // list passes.
    return err == 0 || err == ErrorNoMoreFiles;
}

void DoubleCmdChar(Westring& text) {
    const wchar_t c = config.CmdChar;
    Westring doubled;
    for (const wchar_t* p = text.c_str(); *p; ++p) {
        doubled += *p;
        if (*p == c)
            doubled += *p;
    }
    text = doubled;
}

bool RemoveBackslash(wchar_t* name) {
    const std::size_t n = std::wcslen(name);
    if (n == 0 || (name[n - 1] != L'/' && name[n - 1] != L'\\'))
        return false;
    name[n - 1] = 0;
    return true;
}

Westring file_count_text(int count) {
    char text[48];
    std::snprintf(text, sizeof text, "%d file%s", count, count == 1 ? "" : "s");
    return Westring(text);
}
