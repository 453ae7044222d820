#include "core/pathresolve.h"

#include <string>
#include <vector>

#include "core/fsops.h"

namespace {

using Parts = std::vector<Westring>;

// Calls take(start, end) for each non-empty "/"-separated component.
template <typename Take>
void ForEachComponent(const Westring& path, Take take) {
    const wchar_t* p = path.c_str();
    while (*p) {
        const wchar_t* end = p;
        while (*end && *end != L'/')
            ++end;
        if (end > p)
            take(p, end);
        p = *end ? end + 1 : end;
    }
}

// The number of levels a typed component goes up: n - 1 for a run of
// n >= 2 dots, else 0.
int LevelsUp(const wchar_t* start, const wchar_t* end) {
    if (end - start < 2)
        return 0;
    for (const wchar_t* p = start; p < end; ++p) {
        if (*p != L'.')
            return 0;
    }
    return int(end - start) - 1;
}

}  // namespace

int ResolvePath(Westring& path, const Westring* base) {
    Westring typed = path;
    typed.gsubst(Westring(L"\\"), Westring(L"/"));
    Parts parts;
    if (typed[0] != L'/') {
        // The base is a directory the program holds: its components are
        // taken as they are, dots and backslashes included.
        Westring dir = base ? *base : QvGetCwd();
        if (dir[0] != L'/')
            return -1;
        ForEachComponent(dir, [&](const wchar_t* s, const wchar_t* e) {
            parts.push_back(Westring::FromChars(s, int(e - s)));
        });
    }
    bool aboveRoot = false;
    ForEachComponent(typed, [&](const wchar_t* s, const wchar_t* e) {
        int up = LevelsUp(s, e);
        if (up > int(parts.size()))
            aboveRoot = true;
        else if (up > 0)
            parts.resize(parts.size() - up);
        else if (!(e - s == 1 && *s == L'.'))
            parts.push_back(Westring::FromChars(s, int(e - s)));
    });
    if (aboveRoot)
        return -1;
    // Joined where appending needs no search for the end: a path of many
    // components must not take time that grows with their square.
    std::wstring joined;
    for (const Westring& part : parts) {
        joined += L'/';
        joined.append(part.c_str(), static_cast<std::size_t>(part.strlen()));
    }
    path =
        joined.empty() ? Westring(L"/") : Westring::FromChars(joined.data(), static_cast<int>(joined.size()));
    return 0;
}
