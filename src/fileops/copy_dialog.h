// The dialog that asks where a copy or move goes.
#pragma once

#include <functional>

#include "core/westring.h"
#include "tui/dialog.h"

struct PANEL;

// Where else a target can come from.  The dialog offers a button for each
// that is there: the directory tree (F10) and the directory history
// (Alt-\).  Each edits target and answers whether it chose one.
struct CopyTargetPickers {
    std::function<bool(PANEL& panel, Westring& target)> tree;
    std::function<bool(Westring& target)> history;
};
CopyTargetPickers& copy_target_pickers();

class CCopyDlg : public Dialog {
public:
    // with_overwrite offers the overwrite choices; single is a single
    // entry, for which Alt-D, F5 and F6 swap the target between the bare
    // name and the other panel's directory.
    CCopyDlg(PANEL* source, PANEL* other, const Westring& prompt, const Westring& target, bool with_overwrite,
             bool single);

    // Runs the dialog until OK (13) or Cancel (27).
    int Process();

    Westring target;
    int overwrite = 0;  // OverwriteMode

private:
    void SwapTargetDirectory();

    PANEL* source_;
    PANEL* other_;
    int field_ = 0;
};

// The copy field's history.
constexpr int CopyTargetHistory = 10;
