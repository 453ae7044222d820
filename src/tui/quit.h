// The question before the program ends (F10, closing the window).
#pragma once

namespace qv {
// True when the user confirms leaving the program: "Y", "y" or Enter on
// "Are you sure you want to exit QV/L ?", or at once when bit 3 of the
// `Confirmations` setting switches the question off.
bool confirm_exit();
}  // namespace qv
