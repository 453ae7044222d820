#include "tui/clipboard.h"

#include "core/clipboard_hook.h"
#include "tui/config.h"

WestringStore clip;

void PutGlobalClip(const WestringStore& lines) {
    if (config.PMClip)
        PutSystemClipboard(lines);
}

void GetGlobalClip(WestringStore& lines) {
    if (config.PMClip)
        GetSystemClipboard(lines);
}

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

void putclipline(const Westring& text) {
    clip.DestroyAll();
    clip.AddObject(new Westring(text));
    PutGlobalClip(clip);
}

void putclipline(const Estring& text) { putclipline(MkWestring(text)); }
