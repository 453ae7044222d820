/*
 * Defines the per-command answers and the progress window; ResetFileGlobals sets them back to
 * these same starting values and closes the window.
 */
#include "fileops/file_globals.h"

#include "tui/win.h"

int overwrite_mode = OverwriteAsk;
bool merge_all = false;
signed char read_written_all = 0;
int del_all_RO = ReadOnlyAsk;
bool del_force = false;
bool del_all_trees = false;
bool case_filter = false;
std::unique_ptr<Win> fwin;

void ResetFileGlobals() {
    overwrite_mode = OverwriteAsk;
    merge_all = false;
    read_written_all = 0;
    del_all_RO = ReadOnlyAsk;
    del_force = false;
    del_all_trees = false;
    case_filter = false;
    fwin.reset();
}
