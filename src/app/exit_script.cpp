#include "app/exit_script.h"

#include "core/replace_file.h"

namespace qv {

std::string exit_script_text(const std::string& directory) {
    std::string text = "cd -- '";
    for (char c : directory) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    text += "'\n";
    return text;
}

int write_exit_script(const std::string& path, const std::string& directory) {
    // The script usually lies in a shared temporary directory, where the
    // name may already be someone else's link or node: only a regular file
    // is replaced, and never written in place.
    Westring target;
    target.FromUTF8(path.c_str());
    return ReplaceFile(target, exit_script_text(directory));
}

}  // namespace qv
