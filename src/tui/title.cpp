/*
 * Sets the console window title and does nothing when there is no console. The oldtitle test
 * compares pointers, so only oldtitle's own buffer skips the prefix.
 */
#include "tui/title.h"

#include "console/console.h"

const Westring oldtitle;

namespace {
constexpr const wchar_t* ProgramTitle = L"Quivel/L V2.40-dev";
}

void set_title(const wchar_t* text) {
    if (!console)
        return;
    if (!text)
        console->SetTitle(ProgramTitle);
    else if (text == oldtitle.c_str())
        console->SetTitle(text);
    else
        console->SetTitle(Westring(L"QV/L: ") + text);
}

void set_title(const Westring& text) { set_title(text.c_str()); }
