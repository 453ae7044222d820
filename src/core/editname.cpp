/*
 * Walks the pattern once, keeping a cursor into the source that only "*", "?" and "." advance.
 */
#include "core/editname.h"

Westring DosEditName(const Westring& source, const Westring& pattern) {
    const wchar_t* s = source.c_str();
    Westring result;
    for (const wchar_t* p = pattern.c_str(); *p; ++p) {
        switch (*p) {
        case L'*':
            while (*s && *s != L'.')
                result += *s++;
            break;
        case L'?':
            if (*s)
                result += *s++;
            break;
        // With "*.*" on "a.b.c", "*" writes "a", "." steps past the first dot and writes ".", and
        // "*" writes "b", giving "a.b".
        case L'.':
            while (*s && *s != L'.')
                ++s;
            if (*s)
                ++s;
            result += L'.';
            break;
        default:
            result += *p;
        }
    }
    return result;
}
