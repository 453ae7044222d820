// The process's working directory changed for an archiver run and put
// back afterwards: archivers extract into, and add from, the directory
// they run in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/westring.h"

class InDirectory {
public:
    explicit InDirectory(const Westring& directory) {
        if (char* cwd = getcwd(nullptr, 0)) {
            previous_ = cwd;
            std::free(cwd);
        }
        entered_ = chdir(directory.ToUTF8().c_str()) == 0;
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
    ~InDirectory() {
        if (!previous_.empty())
            (void)!chdir(previous_.c_str());
    }
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};
