/*
 * Starts the first listed file manager found on the search path, opened on a directory, through a
 * command runner that the caller passes in.
 */
#include "core/shell_window.h"

#include "core/searchpath.h"
#include "core/strutil.h"

namespace {

struct FileManager {
    const wchar_t* program;
    const wchar_t* arguments;  // "!" stands for the directory
};

const FileManager FileManagers[] = {
    {L"nautilus", L"--browser !"},
    {L"dolphin", L"!"},
};

}  // namespace

bool OpenShellWindow(const Westring& directory, const Westring& path_append, const qv::CommandRunner& run) {
    for (const FileManager& fm : FileManagers) {
        Westring found = qv::FindOnSearchPath(fm.program, path_append);
        if (found.empty())
            continue;
        Westring arguments = fm.arguments;
        // Every "!" in the template becomes the directory as QuoteName gives it; "--browser !"
        // turns into "--browser " plus the quoted name.
        arguments.gsubst(Westring(L"!"), QuoteName(directory));
        return run(QuoteName(found) + L" " + arguments + L" &") != -1;
    }
    return false;
}
