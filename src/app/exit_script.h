// The exit script of the -x option: a POSIX shell fragment that a wrapper
// sources after the program ends, so the calling shell follows the user to
// the directory of the current panel.
#pragma once

#include <string>

namespace qv {
// The script text: cd into `directory` (bytes as the file system has them),
// safe for any name: single quotes, with ' written as '\''.
std::string exit_script_text(const std::string& directory);

// Writes the script to `path` through a new file renamed over it
// (ReplaceFile).  Returns 0 or the error of the failing step.
int write_exit_script(const std::string& path, const std::string& directory);
}  // namespace qv
