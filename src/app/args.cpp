#include "app/args.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string_view>

namespace qv {

const char usage_text[] =
    "Usage:\tqv [ini_file] [-v|-e file_name] [-l|-r directory]\n"
    "\t-v: invoke internal viewer\n"
    "\t-e: invoke internal editor\n"
    "\t-l: specify left panel's directory\n"
    "\t-r: specify right panel's directory\n";

}  // namespace qv

namespace {

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_option(const std::string& arg) { return !arg.empty() && (arg[0] == '-' || arg[0] == '\\'); }

std::string full_path(const std::string& name, const std::string& cwd) {
    std::filesystem::path p(name);
    if (p.is_relative())
        p = std::filesystem::path(cwd) / p;
    return p.lexically_normal().string();
}

// The standard options of GTK 2 programs.  GTK reads them itself; qv only
// has to recognise them and hand them over whole.
struct ToolkitOption {
    std::string_view name;
    bool takes_value;
};
constexpr ToolkitOption toolkit_options[] = {
    {"--display", true},
    {"--screen", true},
    {"--sync", false},
    {"--name", true},
    {"--class", true},
    {"--gtk-module", true},
    {"--g-fatal-warnings", false},
};

const ToolkitOption* find_toolkit_option(std::string_view arg) {
    for (const ToolkitOption& option : toolkit_options) {
        if (arg == option.name)
            return &option;
        // "--name=value": only the options that take a value have this form.
        if (option.takes_value && arg.size() > option.name.size() && arg.starts_with(option.name) &&
            arg[option.name.size()] == '=')
            return &option;
    }
    return nullptr;
}

void finish(qv::ProgramArgs& result, const char* message) {
    result.exit_now = true;
    result.exit_status = 1;
    result.message = message;
}

}  // namespace

namespace qv {

ProgramArgs parse_args(const std::vector<std::string>& args, const std::string& cwd) {
    ProgramArgs result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!is_option(arg)) {
            const std::string path = full_path(arg, cwd);
            if (!is_directory(path))
                result.ini_file = path;
            continue;
        }
        if (const ToolkitOption* option = find_toolkit_option(arg)) {
            result.toolkit_args.push_back(arg);
            if (!option->takes_value || arg.find('=') != std::string::npos)
                continue;
            // Without its value the toolkit would refuse to start; say how
            // the program is called instead.
            if (i + 1 == args.size()) {
                finish(result, usage_text);
                return result;
            }
            result.toolkit_args.push_back(args[++i]);
            continue;
        }
        const char letter =
            arg.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1]))) : 0;
        const bool has_value = i + 1 < args.size();
        switch (letter) {
        case 'v':
        case 'e':
            if (!has_value) {
                finish(result, "No file specified\n");
                return result;
            }
            // The viewer remembers files by their full path.
            (letter == 'v' ? result.view_file : result.edit_file) = full_path(args[++i], cwd);
            (letter == 'v' ? result.has_view : result.has_edit) = true;
            break;
        // Paths are made absolute now: the panels change the working
        // directory long before the exit script is written. An option
        // without its value is dropped, so the panel starts where it would
        // without it.
        case 'l':
            if (has_value)
                result.left_dir = full_path(args[++i], cwd);
            break;
        case 'r':
            if (has_value)
                result.right_dir = full_path(args[++i], cwd);
            break;
        case 'x':
            if (has_value)
                result.exit_script = full_path(args[++i], cwd);
            break;
        default:
            finish(result, usage_text);
            return result;
        }
    }
    return result;
}

ProgramArgs parse_args(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    return parse_args(args, cwd);
}

}  // namespace qv
