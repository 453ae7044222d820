/*
 * Owns the directory-read progress display, which is built on ReadProgress's atomic count. stop
 * tolerates a second call, since the destructor repeats it.
 */
#include "panels/read_feedback.h"

#include "core/oserror.h"
#include "tui/msgbox.h"
#include "tui/progress.h"

namespace qv {

ReadProgress::ReadProgress() : display_(std::make_unique<DirReadProgress>(count_)) {}

ReadProgress::~ReadProgress() { stop(); }

void ReadProgress::stop() {
    if (display_)
        display_->Stop();
    display_.reset();
}

void show_read_error(int code, const Westring& path) { error(GetOSErrorMessage(code), path, ButtonsOk); }

}  // namespace qv
