// Screen tests of the viewer: files in a scratch directory, the viewer on
// a program thread of a headless 80 x 25 console, keys in, rows out.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "../tui/tui_fixture.h"
#include "console/keysyms.h"
#include "support/scratch_dir.h"
#include "viewer/file_status.h"
#include "viewer/file_viewer.h"
#include "viewer/search_options.h"
#include "viewer/view_codepage.h"

class ViewerTest : public TuiTest {
protected:
    void SetUp() override {
        TuiTest::SetUp();
        ASSERT_TRUE(scratch.ok());
        config.ViewerWrap = false;
        fileStatusStore.DestroyAll();
        word = Westring();
        reverse = casesense = wholeWord = false;
        viewCP = viewCPPos = 0;
    }
    void TearDown() override {
        // Esc closes a message box left open, then the viewer.
        if (program.joinable())
            Finish({kbEsc, kbEsc, kbEsc});
        TuiTest::TearDown();
        fileStatusStore.DestroyAll();
    }

    std::string File(const std::string& name, const std::string& bytes) { return scratch.Write(name, bytes); }
    // A file of size bytes whose blocks are holes (zeros).
    std::string Sparse(const std::string& name, std::int64_t size) {
        const std::string path = scratch / name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    }
    static std::string Lines(int first, int last, const std::string& prefix = "line ") {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += prefix + std::to_string(i) + "\n";
        return text;
    }

    // Starts the viewer on path and waits until it reads its first key.
    void Open(const std::string& path, std::int64_t start = -1) {
        Program([this, path, start] { exit_key = view(Westring(path.c_str()), start); });
    }
    // Keys as the display delivers them.
    void Key(unsigned keyval, unsigned state = 0) {
        display.Key(keyval, state);
        Idle();
    }
    void Type(const std::wstring& text) {
        display.Type(text);
        Idle();
    }
    void Close() { Finish({kbEsc}); }

    // The text area's row r (0 = the first row under the heading).
    std::wstring TextRow(int r) { return Row(r + 1); }
    std::wstring Trimmed(int r) {
        std::wstring s = TextRow(r);
        s.erase(s.find_last_not_of(L' ') + 1);
        return s;
    }
    std::wstring Heading() { return Row(0); }
    std::wstring Position() { return Row(0).substr(73); }
    bool ScreenShows(const std::wstring& text) {
        for (int y = 0; y < 25; ++y)
            if (Row(y).find(text) != std::wstring::npos)
                return true;
        return false;
    }

    ScratchDir scratch{"qv-viewer"};
    int exit_key = -1;
};
