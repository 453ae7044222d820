// Command-line arguments of the program, parsed before any display exists so
// that `qv -z` or `qv -v` without a file work on a machine without X.
#pragma once

#include <string>
#include <vector>

namespace qv {
struct ProgramArgs {
    std::string ini_file;     // full path; empty when none was given
    std::string view_file;    // -v
    std::string edit_file;    // -e
    std::string left_dir;     // -l
    std::string right_dir;    // -r
    std::string exit_script;  // -x
    bool has_view = false;
    bool has_edit = false;
    // The toolkit's own options (--display :1, --name=x, ...) as given, in
    // order, for the toolkit to read; qv itself ignores them.
    std::vector<std::string> toolkit_args;

    // When the arguments end the program before it starts: the text for
    // standard output and the exit status. exit_now is false otherwise.
    bool exit_now = false;
    int exit_status = 0;
    std::string message;
};

extern const char usage_text[];

// Parses argv[1..] in order. `cwd` resolves a relative ini file name.
ProgramArgs parse_args(const std::vector<std::string>& args, const std::string& cwd);
ProgramArgs parse_args(int argc, const char* const* argv);
}  // namespace qv
