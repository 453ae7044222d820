/*
 * Groups a row of cells into runs of equal attribute for drawing, recording each run's start,
 * length and first attribute; a blank joins the current run whenever its background matches.
 */
#include "console/colour_runs.h"

namespace qv {

std::vector<ColourRun> SplitColourRuns(const ScreenCell* cells, int count) {
    std::vector<ColourRun> runs;
    for (int i = 0; i < count; ++i) {
        const ScreenCell& c = cells[i];
        bool starts_run = runs.empty();
        if (!starts_run) {
            int run_attr = runs.back().attr;
            starts_run = c.ch == L' ' ? Background(c.attr) != Background(run_attr) : c.attr != run_attr;
        }
        if (starts_run)
            runs.push_back(ColourRun{i, 1, c.attr});
        else
            ++runs.back().length;
    }
    return runs;
}

}  // namespace qv
