// The editor on the headless display: a whole editing session driven by
// queued keys, or one that runs on the program thread while the test looks
// at the screen.
#pragma once

#include <string>
#include <vector>

#include "editor/editor.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "tui/tui_fixture.h"

class EditorTest : public TuiTest {
protected:
    // Edits a file holding before (under name) with keys, saves and leaves;
    // the file's bytes afterwards.
    std::string EditWith(const std::string& before, const std::vector<int>& keys,
                         const std::string& name = "file.txt") {
        const std::string path = dir.Write(name, before);
        return EditAgain(path, keys);
    }
    // The same on the file as it is.
    std::string EditAgain(const std::string& path, const std::vector<int>& keys) {
        for (int key : keys)
            QueueKeys({key});
        QueueKeys({kbShiftF10});
        edit(Westring(path.c_str()));
        return read_file(path);
    }
    // The same with each key pressed only once the editor waits for it, for
    // commands that look for Esc while they work and would take the keys
    // typed ahead.
    std::string EditStepByStep(const std::string& before, const std::vector<int>& keys) {
        const std::string path = dir.Write("file.txt", before);
        Program([&] { edit(Westring(path.c_str())); });
        for (int key : keys)
            Press({key});
        Finish({kbShiftF10});
        return read_file(path);
    }
    // Whether some row of the screen holds text.
    bool Shows(const wchar_t* text) {
        for (int y = 0; y < 25; ++y)
            if (Row(y).find(text) != std::wstring::npos)
                return true;
        return false;
    }
    // Whether the status line marks the text as changed.
    bool ShownModified() { return Row(0).find(L"*") != std::wstring::npos; }

    ScratchDir dir;
};
