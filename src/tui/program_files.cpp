/*
 * Resolves the program's own file paths against the configured ini file.
 */
#include "tui/program_files.h"

#include "tui/config.h"

Westring QVFilename(int type, int location) {
    return qv::process_qv_filename(config.ini_file, type, location);
}
