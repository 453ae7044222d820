// Archiver command tests: the program's archiver hooks replaced by
// /bin/sh and a recorder of the messages, restored afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archiver_run.h"
#include "core/westring.h"
#include "exec/environment.h"
#include "support/files.h"
#include "support/scratch_dir.h"

// A name given as bytes, which need not be UTF-8 (as a file system gives it).
inline Westring name_of(const std::string& bytes) {
    Westring name;
    name.FromUTF8(bytes.c_str(), bytes.size());
    return name;
}

// The output of a shell command run by /bin/sh.
inline std::string shell_output(const std::string& script) {
    std::string out;
    if (FILE* pipe = popen(script.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline std::vector<std::string> split_nul(const std::string& bytes) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(bytes.substr(start, end - start));
    return parts;
}

class ArchiverHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = archiver_hooks();
        archiver_hooks().message = [this](const Westring& message, const Westring& title) {
            messages_.push_back(utf8(message) + "|" + utf8(title));
        };
        archiver_hooks().run = [this](const Westring& command) {
            commands_.push_back(utf8(command));
            return run_command(utf8(command));
        };
    }
    void TearDown() override { archiver_hooks() = saved_; }

    // How a command line runs: by default through /bin/sh in the process's
    // directory.
    virtual int run_command(const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> commands_;
    std::vector<std::string> messages_;

private:
    ArchiverHooks saved_;
};
