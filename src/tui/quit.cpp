#include "tui/quit.h"

#include "tui/config.h"
#include "tui/msgbox.h"

namespace {

// A set bit in `Confirmations` switches that confirmation off.
constexpr int QuitConfirmationOff = 8;

}  // namespace

namespace qv {

bool confirm_exit() {
    if (config.Confirmations & QuitConfirmationOff)
        return true;
    MessageBox question(L"Are you sure you want to exit QV/L ?", Westring(), ButtonsOkCancel);
    question.SetOtherKeysCancel(true);
    return question.Ask() == 'y';
}

}  // namespace qv
