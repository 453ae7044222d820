/*
 * Keeps one clipboard hook in a function-local static and routes every exchange through it; each
 * exchange does nothing while its function is empty. Putting joins the lines with LF before
 * handing them to the hook, and getting replaces the lines through TextToClip only when the hook
 * reports text.
 */
#include "core/clipboard_hook.h"

#include <utility>

namespace {
ClipboardHook& Hook() {
    static ClipboardHook hook;
    return hook;
}
}  // namespace

void SetClipboardHook(ClipboardHook hook) { Hook() = std::move(hook); }

void PutSystemClipboard(const WestringStore& lines) {
    if (!Hook().put)
        return;
    Westring text;
    bool first = true;
    for (const Westring* line : lines) {
        if (!first)
            text += L'\n';
        text += *line;
        first = false;
    }
    Hook().put(text);
}

void GetSystemClipboard(WestringStore& lines) {
    if (!Hook().get)
        return;
    Westring text;
    if (Hook().get(text))
        TextToClip(text, lines);
}

void TextToClip(const Westring& text, WestringStore& lines) {
    lines.DestroyAll();
    const wchar_t* start = text.c_str();
    for (;;) {
        const wchar_t* end = start;
        while (*end && *end != L'\n')
            ++end;
        int length = int(end - start);
        // Only a CR right before an LF is dropped: "a\r\nb" gives "a" and "b", while a CR at the
        // very end of the text stays.
        if (*end == L'\n' && length > 0 && start[length - 1] == L'\r')
            --length;
        lines.AddObject(new Westring(Westring::FromChars(start, length)));
        if (*end == 0)
            return;
        start = end + 1;
    }
}
