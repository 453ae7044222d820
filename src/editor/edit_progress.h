// The window a long load or save of the editor shows: "Reading File" or
// "Saving File" over a bar of the share done.  It comes up only when the
// work lasts more than a second (the progress thread's rule), and Esc
// pressed meanwhile breaks the work off.
#pragma once

#include <atomic>
#include <cstdint>

#include "tui/progress.h"

class EditProgress {
public:
    enum Work { Reading, Saving };

    // Time is measured on clock (the console's clock in the program).
    EditProgress(Work work, Clock& clock);
    ~EditProgress();
    EditProgress(const EditProgress&) = delete;
    EditProgress& operator=(const EditProgress&) = delete;

    // Records the share done (0..1); false when Esc was pressed.
    bool Step(double share);

private:
    static constexpr std::int64_t Scale = 1000000;
    std::atomic<std::int64_t> done_{0};
    const std::atomic<std::int64_t> total_{Scale};
    FileReadProgress window_;
};
