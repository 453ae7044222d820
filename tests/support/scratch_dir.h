// A fresh temporary directory, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/files.h"

class ScratchDir {
public:
    // The name starts with `prefix`, so that a left-over directory tells
    // which test made it.  It lies in $TMPDIR (or /tmp), and path() is its
    // real path, links resolved, as the program sees it from inside.
    explicit ScratchDir(const std::string& prefix = "qv-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
        std::error_code ec;
        if (mkdtemp(pattern.data()))
            path_ = std::filesystem::canonical(pattern, ec).string();
        if (ec) {
            std::filesystem::remove(pattern, ec);
            path_.clear();
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() { Remove(); }

    // False when the directory could not be made.
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes bytes to a file under the directory and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = *this / name;
        write_file(p, bytes);
        return p;
    }

    // Removes the directory now; true when it is gone.  Tests take the
    // write permission away from it, so that is given back first.
    bool Remove() {
        if (path_.empty())
            return true;
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
        path_.clear();
        return !ec;
    }

private:
    std::string path_;
};
