// The delete commands of the panels: F8 on the tagged entries or the one
// under the cursor, Shift-F8 on a name the user types.
#pragma once

#include "core/westring.h"
#include "tui/dialog.h"

struct PANEL;

// F8.
void file_delete(PANEL* panel);
// Shift-F8.
void file_delete_single(PANEL* panel);
// Deletes the tagged entries, or the current one when none is tagged,
// asking only about read-only names and non-empty directories.  Entries
// left in place stay tagged.
void file_delete_selected(PANEL* panel);

// The confirmation of a delete: the message and the name, OK and Cancel,
// and with read-only choices what to do with read-only names.
class CDeleteDlg : public Dialog {
public:
    CDeleteDlg(const Westring& message, const Westring& name, bool read_only_choices);
    // Ask (0), All (1) or None (2), as del_all_RO takes it.
    int ReadOnlyChoice() const { return read_only_choice_; }

private:
    int read_only_choice_ = 0;
};
