// Screen tests of deleting: both panels on a headless console over a
// scratch directory, and small helpers to build trees in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fileops/file_globals.h"
#include "panels/test_navigation_fixture.h"
#include "support/files.h"

class DeleteTest : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        ResetFileGlobals();
        ASSERT_TRUE(dir.ok());
    }

    static bool Exists(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    // A directory with a file and a subdirectory holding another file.
    void MakeTree(const std::string& path) {
        MakeDir(path);
        write_file(path + "/f", "f");
        MakeDir(path + "/sub");
        write_file(path + "/sub/g", "g");
    }
    static Westring W(const std::string& path) { return Westring(path.c_str()); }
    static std::wstring Wide(const std::string& s) { return std::wstring(W(s).c_str()); }

    ScratchDir dir{"qv-delete"};
};
