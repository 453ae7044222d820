/*
 * Normalizes a stored member path into a relative "/"-separated path and sets flags for what was
 * dropped or rewritten. already_clean covers the common case with one scan and no allocation, and
 * the stored string is then returned as it is. Any other path is rebuilt component by component.
 */
#include "archive/member_path.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

bool drive_prefix(const wchar_t* s) {
    // The && stops at s[0] for a non-letter, so "" and "A" are never read past their terminator.
    return ((s[0] >= L'A' && s[0] <= L'Z') || (s[0] >= L'a' && s[0] <= L'z')) && s[1] == L':';
}

// Whether a stored path is clean as it is (most are): no "\", no drive,
// no empty, "." or ".." component (so no leading or trailing "/" either).
bool already_clean(const wchar_t* s) {
    // An empty path is not clean; it goes through the rebuild and comes out empty with all flags
    // false.
    if (!*s || drive_prefix(s))
        return false;
    const wchar_t* component = s;
    for (const wchar_t* p = s;; ++p) {
        if (*p == L'\\')
            return false;
        if (*p == L'/' || *p == 0) {
            const std::size_t n = std::size_t(p - component);
            // Rejects a zero-length component (a leading, trailing or doubled "/"), "." and "..";
            // "..." passes.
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
    std::replace(raw.begin(), raw.end(), L'\\', L'/');
    // Both flags are set after "\" became "/", so ".\x" counts as dot_slash and "\x" as absolute.
    result.dot_slash = raw == L"." || raw.starts_with(L"./");
    result.absolute = raw.starts_with(L"/") || drive_prefix(raw.c_str());
    std::wstring_view rest(raw);
    // Drops the drive's two characters; a "/" after them leaves an empty first component, which
    // the loop skips.
    if (drive_prefix(raw.c_str()))
        rest.remove_prefix(2);
    // Components are views of raw: a member path costs no allocation a
    // component.
    std::wstring clean;
    clean.reserve(raw.size());
    for (;;) {
        const std::size_t end = rest.find(L'/');
        const std::wstring_view component = rest.substr(0, end);
        // Trace: "C:\a\..\b" becomes "/a/../b" after the drive is dropped, then "a/‥/b" with
        // absolute and leaves_tree set.
        if (!component.empty() && component != L".") {
            if (!clean.empty())
                clean += L'/';
            if (component == L"..") {
                // ".." is replaced, not removed, so the path keeps its depth and never climbs.
                clean += ShownParentComponent;
                result.leaves_tree = true;
            } else {
                clean += component;
            }
        }
        if (end == std::wstring_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    result.path = Westring(clean.c_str());
    return result;
}
