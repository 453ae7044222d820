/*
 * Keeps one process-wide command runner, set through SetCommandRunner. It uses that runner to
 * start the first listed file manager found on the search path, opened on a directory.
 */
#include "core/shell_hook.h"

#include <utility>

#include "core/searchpath.h"
#include "core/strutil.h"

namespace {

// A function-local static, so the runner exists for any caller whatever the order of static
// initialisation.
CommandRunner& Runner() {
    static CommandRunner runner;
    return runner;
}

struct FileManager {
    const wchar_t* program;
    const wchar_t* arguments;  // "!" stands for the directory
};

const FileManager FileManagers[] = {
    {L"nautilus", L"--browser !"},
    {L"dolphin", L"!"},
};

}  // namespace

void SetCommandRunner(CommandRunner runner) { Runner() = std::move(runner); }

int RunCommand(const Westring& command) { return Runner() ? Runner()(command) : -1; }

bool OpenShellWindow(const Westring& directory, const Westring& path_append) {
    for (const FileManager& fm : FileManagers) {
        Westring found = FindOnSearchPath(fm.program, path_append);
        if (found.empty())
            continue;
        Westring arguments = fm.arguments;
        arguments.gsubst(Westring(L"!"), QuoteName(directory));
        // The command ends in "&", so the result only says whether it started; the loop stops at
        // the first program found even when starting it fails.
        return RunCommand(QuoteName(found) + L" " + arguments + L" &") != -1;
    }
    return false;
}
