// The screen dump for end-to-end tests: when QV_SCREEN_DUMP names a file,
// the program thread writes the screen there each time it blocks waiting for
// input.  Format: "cursor X Y TYPE", "size COLS ROWS", ROWS lines of text
// (UTF-8, COLS characters each), ROWS lines of attributes (two hex digits a
// cell).
#include "console/console.h"
#include "console/lock_order.h"
#include "core/replace_file.h"

std::string CConsole::ScreenDumpText() {
    int cx, cy;
    GetCursorPos(cx, cy);
    std::string out = "cursor " + std::to_string(cx) + " " + std::to_string(cy) + " " +
                      std::to_string(GetCursorType()) + "\n";
    qv::CellLock cells(cell_mutex_);
    out += "size " + std::to_string(cols_) + " " + std::to_string(rows_) + "\n";
    for (int y = 0; y < rows_; ++y) {
        const ScreenCell* row = Row(y);
        for (int x = 0; x < cols_; ++x)
            qv::AppendValidUtf8(out, qv::DisplayChar(row[x].ch));
        out += '\n';
    }
    static const char hex[] = "0123456789abcdef";
    for (int y = 0; y < rows_; ++y) {
        const ScreenCell* row = Row(y);
        for (int x = 0; x < cols_; ++x) {
            out += hex[row[x].attr >> 4];
            out += hex[row[x].attr & 0x0F];
        }
        out += '\n';
    }
    return out;
}

void CConsole::MaybeWriteScreenDump() {
    if (dump_path_.empty())
        return;
    std::uint64_t version = screen_version_.load();
    if (version == dumped_version_)
        return;
    // A reader never sees a half-written file.  The dump only has to
    // outlive the test that reads it, so it is not flushed to the disk,
    // which would make every wait for input as slow as the disk.
    Westring path;
    path.FromUTF8(dump_path_.c_str());
    if (qv::ReplaceFile(path, ScreenDumpText(), qv::ReadOnlyTarget::Refuse, qv::Durability::Unsynced) == 0)
        dumped_version_ = version;
}
