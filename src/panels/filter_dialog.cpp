/*
 * Edits a panel's filter mask in a one-field dialog and stores it in panel_base only after it
 * compiles.
 */
#include "panels/filter_dialog.h"

#include "panels/mask.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

namespace {

constexpr int FilterHistory = 7;

}  // namespace

bool edit_filter(int side) {
    Westring mask = panel_base[side].filter;
    Dialog dlg(-1, 5, 76, 8, config.Colours[qv::MessagesColour]);
    dlg.AddStaticText(1, 0, Westring(side == 0 ? L"Filter for left panel" : L"Filter for right panel"));
    dlg.AddStringField(1, 1, 1, mask, 72, -1, FilterHistory);
    for (;;) {
        if (dlg.Process() != qv::DialogEnter)
            return false;
        // mask_eval returns -1 only for a mask that does not compile, so the sample name's match
        // result is ignored.
        if (mask.empty())
            mask = L"*";
        if (mask_eval(mask, L"test") >= 0)
            break;
        error(L"Syntax error in expression", mask);
        // The dialog is drawn again after the message and the loop goes on, so the mask can be
        // corrected.
        dlg.Draw();
    }
    panel_base[side].filter = mask;
    return true;
}
