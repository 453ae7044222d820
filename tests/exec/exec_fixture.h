// Command tests: both panels on a headless screen listing a scratch
// directory, /bin/sh as the user's shell, temporary files in a directory
// of the test's own, and a way to see the words a command line gives the
// shell.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "exec/environment.h"
#include "exec/tmp_files.h"
#include "panels/selection.h"
#include "panels/test_navigation_fixture.h"
#include "support/files.h"
#include "support/scratch_dir.h"

class ExecTest : public PanelScreenTest {
protected:
    void SetUp() override {
        PanelScreenTest::SetUp();
        SessionEnv.Clear();
        ConfEnv.Clear();
        SessionEnv.Set("SHELL", "/bin/sh");
        saved_tmp_ = std::getenv("TMP") ? std::getenv("TMP") : "";
        setenv("TMP", tmp.path().c_str(), 1);
    }
    void TearDown() override {
        CleanupTmpFiles();
        SessionEnv.Clear();
        if (saved_tmp_.empty())
            unsetenv("TMP");
        else
            setenv("TMP", saved_tmp_.c_str(), 1);
        PanelScreenTest::TearDown();
    }

    // Files (names in UTF-8, or any bytes) in the listed directory, then
    // both panels on it.
    void Files(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            write_file(dir / name, "");
        Open(1, dir.path());
        Open(0, dir.path());
    }
    Westring Name(const std::string& bytes) {
        Westring name;
        name.FromUTF8(bytes.c_str());
        return name;
    }
    void Cursor(const std::string& name) {
        PANEL& p = Left();
        const int i = IndexOf(p, Name(name).c_str());
        ASSERT_GE(i, 0) << name;
        p.top = 0;
        p.cursor = i;
    }
    void Tag(const std::string& name, int side = 0) {
        PANEL& p = panel_base[side];
        const int i = IndexOf(p, Name(name).c_str());
        ASSERT_GE(i, 0) << name;
        tag(&p, i, qv::TagOn);
    }
    bool Tagged(const std::string& name, int side = 0) {
        PANEL& p = panel_base[side];
        return p.entries[IndexOf(p, Name(name).c_str())]->tagged;
    }

    // The words the shell makes of the arguments text, as bytes, run in
    // the listed directory.
    std::vector<std::string> ShellWords(const Westring& arguments) {
        const std::string line = std::string("printf '%s\\0' ") + arguments.ToUTF8().c_str();
        int fds[2];
        if (pipe(fds) != 0)
            return {"<pipe failed>"};
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            if (chdir(dir.path().c_str()) != 0)
                _exit(126);
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string out;
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        std::vector<std::string> words;
        for (std::size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
            words.push_back(out.substr(start, end - start));
        return words;
    }

    ScratchDir dir{"qv-exec"};
    ScratchDir tmp{"qv-exec-tmp"};

private:
    std::string saved_tmp_;
};
