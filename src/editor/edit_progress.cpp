/*
 * Step stores the share as millionths in done_, which the window reads against total_; the
 * destructor stops the window.
 */
#include "editor/edit_progress.h"

#include <algorithm>

#include "console/console.h"
#include "console/keys.h"

namespace {

const wchar_t* TitleOf(EditProgress::Work work) {
    return work == EditProgress::Reading ? L"Reading File" : L"Saving File";
}

}  // namespace

EditProgress::EditProgress(Work work, Clock& clock) : window_(done_, total_, TitleOf(work), clock) {}

EditProgress::~EditProgress() { window_.Stop(); }

bool EditProgress::Step(double share) {
    done_.store(std::int64_t(std::clamp(share, 0.0, 1.0) * double(Scale)), std::memory_order_relaxed);
    // Work goes on until TakeKey reports Esc.
    return !console->TakeKey(kbEsc);
}
