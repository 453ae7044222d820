/*
 * Builds the dialog that asks for a copy or move target: a text field with its own history, an
 * optional row of overwrite choices, and OK and Cancel. It adds a button and exit key for each
 * picker registered in copy_target_pickers. Process runs the base dialog in a loop and handles the
 * picker and swap keys itself. It returns only on OK or Cancel, and the caller then reads target
 * and overwrite.
 */
#include "fileops/copy_dialog.h"

#include <vector>

#include "console/keys.h"
#include "panels/panel.h"
#include "tui/config.h"

using qv::ButtonSpec;
using qv::DialogEnter;
using qv::DialogEscape;
using qv::MessagesColour;

namespace {

constexpr int DialogWidth = 76;
constexpr int FieldWidth = 72;
constexpr int TargetMaxLength = 512;

}  // namespace

CopyTargetPickers& copy_target_pickers() {
    // A function-local static, so every dialog shares the pickers registered once. Until they are
    // set, neither Tree nor Dir Hist appears.
    static CopyTargetPickers pickers;
    return pickers;
}

CCopyDlg::CCopyDlg(PANEL* source, PANEL* other, const Westring& prompt, const Westring& initial,
                   bool with_overwrite, bool single)
    : Dialog(-1, -4, DialogWidth, with_overwrite ? 9 : 7, config.Colours[MessagesColour]),
      target(initial),
      source_(source),
      other_(other) {
    AddStaticText(1, 0, prompt);
    field_ = AddStringField(1, 2, 1, target, FieldWidth, TargetMaxLength, CopyTargetHistory);
    if (with_overwrite) {
        AddStaticText(1, 4, Westring(L"Overwrite"));
        // overwrite takes 0 to 3 in the order of these buttons.
        AddRadioButton(11, 4, 1, overwrite, 0, Westring(L"As_k"));
        AddRadioButton(22, 4, 0, overwrite, 1, Westring(L"_Always"));
        AddRadioButton(33, 4, 0, overwrite, 2, Westring(L"N_ever"));
        AddRadioButton(44, 4, 0, overwrite, 3, Westring(L"If O_lder"));
    }
    std::vector<ButtonSpec> buttons = {{DialogEnter, "_OK"}, {DialogEscape, "Cancel"}};
    if (copy_target_pickers().tree)
        buttons.push_back({kbF10, "F10-_Tree"});
    if (copy_target_pickers().history)
        buttons.push_back({kbAltBackslash, "Dir _Hist"});
    AddPushButtonGroup(-1, -1, 1, buttons);
    // Exit keys make Dialog::Process return the key to the loop below instead of handling it.
    if (copy_target_pickers().tree)
        AddExitKey(kbF10);
    if (copy_target_pickers().history)
        AddExitKey(kbAltBackslash);
    if (single) {
        AddExitKey(kbAltD);
        AddExitKey(kbF5);
        AddExitKey(kbF6);
    }
}

int CCopyDlg::Process() {
    for (;;) {
        const int result = Dialog::Process();
        if (result == DialogEnter || result == DialogEscape)
            return result;
        if (result == kbF10 && copy_target_pickers().tree) {
            // The tree picker edits target in place, and its answer is not used.
            copy_target_pickers().tree(*other_, target);
        } else if (result == kbAltBackslash && copy_target_pickers().history) {
            Westring chosen;
            if (copy_target_pickers().history(chosen))
                target = chosen.AppendBackslash();
        } else if (result == kbAltD || result == kbF5 || result == kbF6) {
            SwapTargetDirectory();
        }
        // Redraws the field so the edited target is shown before the next round.
        Draw(field_);
    }
}

// The bare name and the name in the other panel's directory, in turn.
void CCopyDlg::SwapTargetDirectory() {
    // Example: "/a/b/x.txt" becomes "x.txt", and "x.txt" becomes the other panel's path, through
    // AppendBackslash, followed by "x.txt". Any "/" in the target counts, so a typed path is cut
    // back to its last part.
    const int slash = target.rchr(L'/');
    if (slash >= 0)
        target = target.mid(slash + 1);
    else
        target = other_->path.AppendBackslash() + target;
}
