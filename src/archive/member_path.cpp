#include "archive/member_path.h"

#include <string>

namespace {

bool drive_prefix(const wchar_t* s) {
    return ((s[0] >= L'A' && s[0] <= L'Z') || (s[0] >= L'a' && s[0] <= L'z')) && s[1] == L':';
}

}  // namespace

MemberPath clean_member_path(const Westring& stored) {
    MemberPath result;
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
