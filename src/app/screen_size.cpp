/*
 * Keeps config.cols, config.rows and config.entry_rows in step with the console. get_screen_size
 * reads the console; set_lines resizes it and then reads it back, so config holds what the console
 * actually gave. change_lines wraps a resize in removing and rebuilding the panels, and the
 * toggles compute the next size with pure functions before calling it. With no console, only the
 * entry rows are recomputed.
 */
#include "app/screen_size.h"

#include "app/configure.h"
#include "console/console.h"
#include "tui/clock.h"
#include "tui/config.h"

namespace qv {

// 25 rows give 19 entry rows full screen and 25 - (12 + 2) = 11 otherwise; 50 rows give 44 and 23.
int entry_rows_for(int rows, bool full_screen) { return full_screen ? rows - 6 : rows - (rows / 2 + 2); }

}  // namespace qv

void get_screen_size() {
    if (console)
        console->GetSize(config.cols, config.rows);
    config.entry_rows = qv::entry_rows_for(config.rows, config.FullScreen);
}

void set_lines(const qv::ConfigMessages& report) {
    // The message is sent only on refusal; the read that follows picks up whatever size the
    // console settled on.
    if (console && !console->SetSize(config.cols, config.rows, config.FontFamily.c_str(), config.FontSize))
        report(Westring(L"The display refused a window of that size; the screen is 80 x 25"), Westring());
    get_screen_size();
}

namespace qv {

void apply_configured_screen(const ConfigMessages& report) {
    if (!console)
        return;
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    // A zero setting keeps the console's current size.
    config.cols = config.Columns ? config.Columns : cols;
    config.rows = config.Lines ? config.Lines : rows;
    // An empty family or a size of 0 keeps the console's.
    const bool family_differs =
        !config.FontFamily.empty() && console->FontFamily() != config.FontFamily.c_str();
    const bool size_differs = config.FontSize > 0 && console->FontSize() != config.FontSize;
    const bool font_differs = family_differs || size_differs;
    // The console is resized only when the size or the font would change; otherwise it is just
    // read.
    if (config.cols != cols || config.rows != rows || font_differs)
        set_lines(report);
    else
        get_screen_size();
}

}  // namespace qv

void change_lines(qv::PanelLayout& panels) {
    // The clock and the panel windows go before the console changes size and come back after it.
    hide_clock();
    panels.remove_panels();
    set_lines();
    panels.rebuild_panels();
}

namespace qv {

int ega_rows(int rows, int lines) {
    if (rows == 25)
        return lines > 25 && lines <= 50 ? lines : 50;
    if (rows == 50)
        return lines > 50 ? lines : 25;
    return rows < 50 ? 50 : 25;
}

}  // namespace qv

void ega_lines(qv::PanelLayout& panels) {
    config.rows = qv::ega_rows(config.rows, config.Lines);
    change_lines(panels);
}

namespace qv {

int toggled_columns(int cols, int columns) {
    // 80 gives 132. At 132, a Columns of 100 gives 100, while 0 or 132 gives 80. Any other width
    // gives 80.
    if (cols == 80)
        return 132;
    if (cols == 132)
        return columns > 80 && columns != 132 ? columns : 80;
    return 80;
}

void toggle_columns(PanelLayout& panels) {
    config.cols = toggled_columns(config.cols, config.Columns);
    change_lines(panels);
}

}  // namespace qv

void full_screen(qv::PanelLayout& panels) {
    // Only the entry rows change; the console keeps its size, so the clock is not hidden.
    config.FullScreen = !config.FullScreen;
    get_screen_size();
    panels.remove_panels();
    panels.rebuild_panels();
}
