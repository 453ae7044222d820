/*
 * Registers its key as the hot value, so pressing that key sets the dialog's result to it.
 */
#include "tui/exitkey.h"

#include "tui/dialog.h"

ExitKey::ExitKey(Dialog& dialog, int key) : DialogElement(dialog, 0, 0, false), key_(key) {
    SetHotValue(key);
}

void ExitKey::ProcessHotKey() { dialog_.SetResult(key_); }
