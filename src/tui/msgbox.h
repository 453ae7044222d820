// error: the one message and question box of the program.
//
//     error(L"Cannot open", path, 0)             OK                 -> 'y'
//     error(L"Overwrite?", name, 1)              OK Cancel          -> 'y' / 27
//     error(L"Exists", name, 2)                  OK Cancel Skip All None
//     error(L"Read error", name, 3)              Retry Skip Cancel  -> 'r' / 's' / 27
//     error(L"Newer", name, 4)                   ... and All Older  -> 'd'
//
// flags & 15 picks the button set; flags & 16 draws the box in the
// Messages colour instead of Errors.  The result is the pressed button's
// value: 'y' OK, 27 Cancel or Esc, 's' Skip, 'a' All, 'e' None, 'd' All
// Older, 'r' Retry (' ' when the box ended otherwise).
#pragma once

#include <vector>

#include "core/westring.h"
#include "tui/dialog.h"

// Button sets (flags & 15).
enum MessageButtons {
    ButtonsOk = 0,
    ButtonsOkCancel = 1,
    ButtonsOkCancelSkipAllNone = 2,
    ButtonsRetrySkipCancel = 3,
    ButtonsOkCancelSkipAllNoneOlder = 4
};
namespace qv {
// flags bit: an informational box (Messages colour).
constexpr char MessageInfo = 0x10;
}  // namespace qv

char error(const Westring& message, const Westring& name = Westring(), char flags = 0);

namespace qv {
// At most this many message lines are shown.
constexpr int MaxMessageLines = 10;

// The message split into lines of at most width characters: at the last
// blank that leaves a line of 1 .. width characters (the blank dropped), or
// cut at width when there is none; at most MaxMessageLines lines.
std::vector<Westring> SplitMessageLines(const Westring& message, int width);
}  // namespace qv

namespace qv {
// The message box itself, for callers that need more than error's answer
// (the quit question).
class MessageBox : public Dialog {
public:
    // The lines, name, size and colour of a box.
    struct Layout;

    MessageBox(const Westring& message, const Westring& name, char flags);
    // Runs the box: 13 becomes 'y', a negative result ' '.
    char Ask();
    // Every key the box does not use cancels it (27).
    void SetOtherKeysCancel(bool cancel) { other_keys_cancel_ = cancel; }

protected:
    int OnOtherKey(int key) override { return other_keys_cancel_ ? DialogEscape : 0; }

private:
    MessageBox(const Layout& layout, char flags);

    bool other_keys_cancel_ = false;
};
}  // namespace qv
