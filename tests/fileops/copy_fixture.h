// Copy and move tests: a scratch folder with a source and a target
// directory, both panels listing them on a headless 80 x 25 console, and
// the command under test on the program thread, so that its questions can
// be read off the screen and answered with keys.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "console/keys.h"
#include "fileops/file_globals.h"
#include "panels/test_navigation_fixture.h"
#include "support/files.h"
#include "support/scratch_dir.h"

// A name as the system spells it, in our strings.
inline Westring W(const std::string& s) {
    Westring w;
    w.FromUTF8(s.c_str(), s.size());
    return w;
}

class CopyTest : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        ASSERT_TRUE(scratch_.ok());
        src_ = scratch_ / "src";
        dst_ = scratch_ / "dst";
        ASSERT_EQ(mkdir(src_.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dst_.c_str(), 0755), 0);
        ResetFileGlobals();
        break_status = 0;
    }

    void TearDown() override {
        // A question the test did not expect is cancelled.
        while (program.joinable() && !finished_)
            Press({kbEsc});
        if (program.joinable())
            Finish({kbEnter});
        ResetFileGlobals();
        PanelScreenTest::TearDown();
    }

    // ---- The command on the program thread.
    // Starts body and returns when it has ended or waits for an answer.
    void Start(std::function<int()> body) {
        finished_ = false;
        Program([this, body] {
            result_ = body();
            finished_ = true;
            Event parked;  // keeps the thread blocked until the test has looked
            parked.GetEvent();
        });
    }
    bool Finished() const { return finished_; }
    // The result of a body that has ended.
    int Conclude() {
        EXPECT_TRUE(finished_) << "still running, the screen shows:\n" << ScreenText();
        if (finished_)
            Finish({kbEnter});
        return result_;
    }
    // Runs body that asks nothing to its end.
    int Run(std::function<int()> body) {
        Start(std::move(body));
        return Conclude();
    }
    // Answers the question on the screen with keys.
    void Answer(std::initializer_list<int> answer) { Press(answer); }

    // Both panels on the source and target directories.
    void OpenPanels() {
        Open(0, src_);
        Open(1, dst_);
    }

    // ---- Files.
    static void Put(const std::string& path, const std::string& bytes, long mtime = 1000000000,
                    long nsec = 123456789) {
        write_file(path, bytes);
        SetTime(path, mtime, nsec);
    }
    static void SetTime(const std::string& path, long mtime, long nsec = 0) {
        const timespec times[2] = {{mtime, nsec}, {mtime, nsec}};
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    static struct stat Status(const std::string& path) {
        struct stat st {};
        lstat(path.c_str(), &st);
        return st;
    }
    static bool Exists(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }
    // The names in a directory, sorted: temporary files left behind show.
    static std::set<std::string> Names(const std::string& dir) {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    }

    std::wstring ScreenText() {
        std::wstring s;
        for (int y = 0; y < 25; ++y)
            s += Row(y) + L"\n";
        return s;
    }

    ScratchDir scratch_{"qv-copy"};
    std::string src_, dst_;
    std::atomic<bool> finished_{true};
    int result_ = 0;
};
