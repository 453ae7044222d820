/*
 * Builds the "Delete tree?" box, sized to the collapsed path, and asks it either with buttons or
 * by requiring the typed word YES, as a confirmations bit chooses.
 */
#include "fileops/tree_question.h"

#include <algorithm>

#include "core/numfmt.h"
#include "fileops/delete.h"
#include "fileops/file_globals.h"
#include "tui/config.h"
#include "tui/dialog.h"

namespace {

constexpr int MinWidth = 27;

// The button row of the box with the typed answer switched off.
bool ask_with_buttons(Dialog& box, int c) {
    box.AddPushButton(c - 14, 4, 1, 'y', L"_OK");
    const int cancel = box.AddPushButton(c - 6, 4, 0, 'n', L"Cancel");
    box.AddPushButton(c + 6, 4, 0, 'a', L"All");
    // Cancel is both the default and focused, so a bare Enter refuses.
    box.SetDefault(cancel);
    box.ChangeFocus(cancel);
    const int answer = box.Process();
    if (answer == 'a')
        del_all_trees = true;
    return answer == 'y' || answer == 'a';
}

// typed outlives the box: the box's field writes to it until the box is
// destroyed.
bool ask_for_yes(Dialog& box, int c, Westring& typed) {
    box.AddStaticText(c - 8, 4, L"Type \"YES\"");
    box.AddStringField(c + 5, 4, 1, typed, 4, 4, qv::NoFieldHistory);
    // Both Enter and the exact text YES are needed; "yes" in lower case, or Escape, answers no.
    return box.Process() == qv::DialogEnter && typed == L"YES";
}

}  // namespace

bool confirm_tree_deletion(const Westring& path) {
    const Westring shown = collapse_path(path, config.cols - 10);
    const int w = std::max(MinWidth, shown.strlen());
    // c is the centre the button row is placed around: with w 27 the box is 32 wide and c is 15.
    const int c = (w + w % 2 + 2) / 2;
    Westring typed;
    Dialog box(-1, -4, w + w % 2 + 4, 7, config.Colours[qv::ErrorsColour]);
    box.AddStaticText(-1, 0, L"Directory");
    box.AddStaticText(-1, 1, shown);
    box.AddStaticText(-1, 2, L"is not empty");
    box.AddStaticText(-1, 3, L"Delete tree?");
    if (config.Confirmations & ConfirmTypeYesOff)
        return ask_with_buttons(box, c);
    return ask_for_yes(box, c, typed);
}
