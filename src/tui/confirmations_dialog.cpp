/*
 * Lets the user choose which confirmation questions are asked: one check box per entry of boxes,
 * ticked where its bit in config.Confirmations is clear; on OK the unticked boxes become set bits
 * again.
 */
#include "tui/confirmations_dialog.h"

#include "console/keys.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/help.h"

namespace {

constexpr int HelpButton = 'h';

struct ConfirmationBox {
    int bit;
    const wchar_t* label;
};

constexpr ConfirmationBox boxes[] = {
    {ConfirmDeleteFile, L"Delete File/Empty Directory"},
    {ConfirmDeleteTagged, L"Delete Tagged Files"},
    {ConfirmDeleteNonEmpty, L"Delete Non-empty Directory"},
    {ConfirmQuit, L"Quit QV/L"},
    {ConfirmNonEmptyYesPrompt, L"\"YES\" for Non-empty Directory"},
};

}  // namespace

bool edit_confirmations() {
    // A tick means the question is asked, so it is the inverse of the bit: Confirmations 5 leaves
    // the first and third boxes unticked.
    char ticked[std::size(boxes)];
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        ticked[i] = (config.Confirmations & boxes[i].bit) ? 0 : 1;
    Dialog dlg(-1, 5, 44, 14, config.Colours[qv::MessagesColour]);
    dlg.AddStaticText(-1, -1, Westring(L" Confirmations "));
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        dlg.AddCheckBox(2, 1 + static_cast<int>(i), i == 0 ? 1 : 0, ticked[i], Westring(boxes[i].label),
                        true);
    dlg.AddPushButton(7, 7, 1, qv::DialogEnter, L"OK");
    dlg.AddPushButton(15, 7, 0, qv::DialogEscape, L"Cancel");
    dlg.AddPushButton(27, 7, 0, HelpButton, L"Help");
    dlg.AddExitKey(kbF1);
    for (;;) {
        const int result = dlg.Process();
        if (result == HelpButton || result == kbF1) {
            help(HelpConfirmations);
            // Help leaves the dialog open; Process runs again with the ticks kept.
            continue;
        }
        // Cancel, Esc or any other result returns without touching config.
        if (result != qv::DialogEnter)
            return false;
        break;
    }
    int bits = 0;
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        if (!ticked[i])
            bits |= boxes[i].bit;
    config.Confirmations = bits;
    return true;
}
