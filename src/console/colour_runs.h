// Splitting a row of cells into colour runs for drawing: one run per change
// of colour, where a blank only breaks a run when its background differs
// (its foreground is invisible).
#pragma once

#include <vector>

#include "console/screencell.h"

namespace qv {
struct ColourRun {
    int start;  // index of the first cell
    int length;
    int attr;  // the attribute of the run's first cell
};

std::vector<ColourRun> SplitColourRuns(const ScreenCell* cells, int count);
}  // namespace qv
