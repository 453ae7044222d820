#include "archive/member_path.h"

#include <string>

namespace {

bool drive_prefix(const wchar_t* s) {
    return ((s[0] >= L'A' && s[0] <= L'Z') || (s[0] >= L'a' && s[0] <= L'z')) && s[1] == L':';
}

// Whether a stored path is clean as it is (most are): no "\", no drive,
// no empty, "." or ".." component (so no leading or trailing "/" either).
bool already_clean(const wchar_t* s) {
    if (!*s || drive_prefix(s))
        return false;
    const wchar_t* component = s;
    for (const wchar_t* p = s;; ++p) {
        if (*p == L'\\')
            return false;
        if (*p == L'/' || *p == 0) {
            const std::size_t n = std::size_t(p - component);
            if (n == 0 || (component[0] == L'.' && (n == 1 || (n == 2 && component[1] == L'.'))))
                return false;
            if (*p == 0)
                return true;
            component = p + 1;
        }
    }
}

}  // namespace

MemberPath clean_member_path(const Westring& stored) {
    MemberPath result;
    if (already_clean(stored.c_str())) {
        result.path = stored;
        return result;
    }
    std::wstring raw(stored.c_str());
    for (wchar_t& c : raw)
        if (c == L'\\')
            c = L'/';
    result.dot_slash = raw == L"." || raw.starts_with(L"./");
    result.absolute = raw.starts_with(L"/") || drive_prefix(raw.c_str());
    std::size_t start = drive_prefix(raw.c_str()) ? 2 : 0;
    std::wstring clean;
    while (start <= raw.size()) {
        std::size_t end = raw.find(L'/', start);
        if (end == std::wstring::npos)
            end = raw.size();
        std::wstring component = raw.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == L".")
            continue;
        if (component == L"..") {
            component = std::wstring(1, ShownParentComponent);
            result.leaves_tree = true;
        }
        if (!clean.empty())
            clean += L'/';
        clean += component;
    }
    result.path = Westring(clean.c_str());
    return result;
}
