// Deleting files, directories and whole trees, with the questions a
// delete asks: read-only names, non-empty directories, and the retry /
// skip / cancel box for every other failure.
//
// Results: 1 deleted, 0 left in place (skipped, or nothing to do), -1 the
// user cancelled and the whole command stops.
#pragma once

#include <functional>

#include "core/westring.h"

// How delete_file shows its work.
enum DeleteMode {
    DeleteSingle = 0,        // one file, in the deletion window closed afterwards
    DeleteBatch = 1,         // one file of many; the window stays for the next
    DeleteCloseWindow = 2,   // deletes nothing, closes the batch's window
    DeleteSilent = 3,        // no window (copy and move clearing a target)
    DeletePartialTarget = 4  // silent; read-only goes without asking and a missing name counts as done
};

// Called before any question is shown, so that a progress window's
// repainting stops first.
using BeforeQuestion = std::function<void()>;

// Deletes the file (or symbolic link, never its target) at path.
int delete_file(const Westring& path, int mode, const BeforeQuestion& before_question = {});

// Deletes the directory at path; one holding anything goes through
// delete_tree, which asks first.  mask (null: every name) picks the files
// a tree deletion removes.
int delete_dir(const Westring& path, const wchar_t* mask = nullptr,
               const BeforeQuestion& before_question = {});

// Asks "Delete tree?" (unless the answers or the Confirmations setting
// say not to) and deletes the tree.  1 deleted, -1 refused or abandoned,
// 0 when called while another tree deletion runs.
int delete_tree(const Westring& path, const wchar_t* mask = nullptr);

// Deletes the tree without asking first: the files that match mask, the
// directories left empty, then path itself.  Non-zero when abandoned.
int delete_tree2(const Westring& path, const wchar_t* mask = nullptr);

// Bits of the Confirmations setting for deleting; a set bit switches that
// confirmation off.
enum : int {
    ConfirmDeleteOff = 1,        // "Delete File/Empty Directory"
    ConfirmDeleteTaggedOff = 2,  // "Delete Tagged Files"
    ConfirmDeleteTreeOff = 4,    // "Delete Non-empty Directory"
    ConfirmTypeYesOff = 16,      // "Delete tree?" asks with buttons, not a typed "YES"
};
