/*
 * Keeps the program-wide clip store and mirrors it to and from the console's clipboard while
 * PMClip is on. getclipline reads the system text into clip first and flattens it to one line.
 * putclipline replaces clip with a single line and pushes it out.
 */
#include "tui/clipboard.h"

#include "console/console.h"
#include "tui/config.h"

WestringStore clip;

void PutGlobalClip(const WestringStore& lines) {
    if (!config.PMClip)
        return;
    Westring text;
    bool first = true;
    // Lines "a" and "b" become "a\nb", with no trailing line feed.
    for (const Westring* line : lines) {
        if (!first)
            text += L'\n';
        text += *line;
        first = false;
    }
    console->PutClipText(text);
}

void GetGlobalClip(WestringStore& lines) {
    if (!config.PMClip)
        return;
    Westring text;
    if (console->GetClipText(text))
        TextToClip(text, lines);
}

// "a\r\nb\n" becomes "a", "b" and a final empty line. A CR is dropped only right before an LF, so
// a CR at the very end stays.
void TextToClip(const Westring& text, WestringStore& lines) {
    lines.DestroyAll();
    const wchar_t* start = text.c_str();
    for (;;) {
        const wchar_t* end = start;
        while (*end && *end != L'\n')
            ++end;
        int length = int(end - start);
        if (*end == L'\n' && length > 0 && start[length - 1] == L'\r')
            --length;
        lines.AddObject(new Westring(Westring::FromChars(start, length)));
        if (*end == 0)
            return;
        start = end + 1;
    }
}

// Lines "", "x", "", "y", "" give "x  y": the inner empty line still adds its blank. A clip with
// only empty lines gives an empty text.
Westring getclipline() {
    GetGlobalClip(clip);
    int first = 0;
    int last = clip.Count() - 1;
    const WestringStore& lines = clip;
    while (first <= last && lines[first]->empty())
        ++first;
    while (last >= first && lines[last]->empty())
        --last;
    Westring line;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            line += L' ';
        line += *lines[i];
    }
    return line;
}

// The console clipboard is updated only after clip holds the new line.
void putclipline(const Westring& text) {
    clip.DestroyAll();
    clip.AddObject(new Westring(text));
    PutGlobalClip(clip);
}

void putclipline(const Estring& text) { putclipline(MkWestring(text)); }
