// Shared pieces of the panel tests: a scratch directory with files of
// chosen sizes and times, and a headless screen for painting (the two
// global panels go back to their start when it goes).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/headless_display.h"
#include "core/nls.h"
#include "panels/columns.h"
#include "panels/panel.h"
#include "support/scratch_dir.h"
#include "test_layers.h"
#include "tui/config.h"
#include "tui/win.h"

// A scratch directory with files, directories and links of chosen sizes
// and times.
class ScratchTree : public ScratchDir {
public:
    ScratchTree() : ScratchDir("qv-panels") {}

    Westring wpath() const { return Westring(path().c_str()); }

    // A file of `size` bytes (sparse) modified at `mtime` (seconds, UTC).
    void file(const std::string& name, long long size = 0, std::time_t mtime = 1709769600) const {
        const std::string p = *this / name;
        const int fd = open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const int sized = size > 0 ? ftruncate(fd, size) : 0;
            close(fd);
        }
        touch(name, mtime);
    }
    void dir(const std::string& name, std::time_t mtime = 1709769600) const {
        mkdir((*this / name).c_str(), 0755);
        touch(name, mtime);
    }
    void link(const std::string& name, const std::string& target) const {
        [[maybe_unused]] const int made = symlink(target.c_str(), (*this / name).c_str());
    }
    void touch(const std::string& name, std::time_t mtime) const {
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        utimensat(AT_FDCWD, (*this / name).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
};

// The configuration of an 80 x 25 screen with full-height panels, times
// in UTC.
inline void standard_screen_config() {
    qv::set_default_config(config);
    config.cols = 80;
    config.rows = 25;
    config.entry_rows = 19;
    resize_columns();
    setenv("TZ", "UTC", 1);
    tzset();
    nls_init();
}

// A headless console for painting, installed as the global `console`.
class HeadlessScreen {
public:
    HeadlessScreen() : console_(std::make_unique<CConsole>(display_)) { console = console_.get(); }
    ~HeadlessScreen() {
        qv::reset_panels();
        console = nullptr;
    }
    qv::HeadlessDisplay& display() { return display_; }
    // Row y as the model holds it (control characters as their glyphs).
    std::wstring row(int y) const {
        std::wstring text;
        for (int x = 0; x < console_->Cols(); ++x)
            text += console_->CellAt(x, y).ch;
        return text;
    }
    std::wstring text(int x, int y, int w) const { return row(y).substr(x, w); }
    int attr(int x, int y) const { return console_->CellAt(x, y).attr; }

private:
    qv::HeadlessDisplay display_;
    std::unique_ptr<CConsole> console_;
    TestLayers layers_;
};

// The names of a panel's entries in order.
inline std::wstring names_of(const PANEL& p) {
    std::wstring out;
    for (int i = 0; i < p.count; ++i) {
        if (i > 0)
            out += L' ';
        out += p.entries[i]->name();
    }
    return out;
}

inline int index_of(const PANEL& p, const wchar_t* name) {
    for (int i = 0; i < p.count; ++i)
        if (std::wcscmp(p.entries[i]->name(), name) == 0)
            return i;
    return -1;
}
