/*
 * viewCPPos is a cursor into the comma-separated list in config.TranslateCP. Each
 * SwitchViewCodePage call takes the next entry and gives 0, the default, after the last one.
 * GetViewCodePage edits the list in a dialog.
 */
#include "viewer/view_codepage.h"

#include <cstdlib>

#include "core/westring.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

int viewCP = 0;
int viewCPPos = 0;

bool KnownCodePage(int cp) {
    Westring probe;
    // A code page counts as known when converting "A" from it succeeds.
    return probe.FromCodePage("A", cp);
}

void SwitchViewCodePage(int& cp) {
    const Estring& list = config.TranslateCP;
    const int length = list.strlen();
    // Past the end of the list, the cursor restarts and 0 is returned. With "866,1251", calls give
    // 866, 1251, 0, 866.
    if (viewCPPos >= length) {
        viewCPPos = 0;
        cp = 0;
        return;
    }
    int end = viewCPPos;
    while (end < length && list[end] != ',')
        ++end;
    cp = std::atoi(list.mid(viewCPPos, end - viewCPPos).c_str());
    // Steps over the comma; at the end of the list the cursor stays at the end.
    viewCPPos = end < length ? end + 1 : end;
    if (cp != 0 && !KnownCodePage(cp)) {
        error(L"Invalid code page");
        cp = 0;
    }
    // The default text code page is reported as 0, like no translation.
    if (cp == DefaultTextCodePage())
        cp = 0;
}

int GetViewCodePage() {
    Westring list = MkWestring(config.TranslateCP);
    Dialog dlg(-1, -2, 32, 5, config.Colours[qv::MessagesColour]);
    dlg.AddStaticText(-1, -1, L" Code Page Translation ");
    dlg.AddStaticText(1, 0, L"Code Page List:");
    dlg.AddStringField(17, 0, 1, list, 12);
    dlg.AddOkCancel(-1, -1, 1);
    // Returns -1 on cancel, leaving the list unchanged, and 0 after storing the edited list.
    if (dlg.Process() != qv::DialogEnter)
        return -1;
    config.TranslateCP = MkEstring(list);
    return 0;
}
