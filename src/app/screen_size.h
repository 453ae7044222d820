// The screen's size and layout: reading it from the console, resizing the
// console, the row and column toggles (Alt-F9, Alt-Shift-F9) and the
// full-screen panel option.
#pragma once

#include "app/configure.h"

namespace qv {
// The panel windows around a change of the screen's layout: they go before
// the console changes and are built again after it.  The main loop, which
// owns the screen, is the production one.
class PanelLayout {
public:
    virtual ~PanelLayout() = default;
    virtual void remove_panels() = 0;
    virtual void rebuild_panels() = 0;  // the visible panels, then a full repaint
};

// Entry rows of a panel on a screen of rows rows.
int entry_rows_for(int rows, bool full_screen);
}  // namespace qv

// The console's size into config.rows / config.cols, and the entry rows.
void get_screen_size();

// Resizes the console to config.cols x config.rows in the configured font
// (the console keeps it within 80 x 25 and what the X screen holds), then
// get_screen_size.  When the display refuses the window the console falls
// back to 80 x 25 and a message says so.
void set_lines(const qv::ConfigMessages& report = qv::config_message);

namespace qv {
// After the ini file was read at start-up: non-zero `Lines` / `Columns`
// become the wanted size, and the console is resized when the size or the
// font differs from what it shows.
void apply_configured_screen(const ConfigMessages& report = config_message);
}  // namespace qv

// Rebuilds the whole screen at config.cols x config.rows: the clock and the
// panel windows go, the console is resized, the panels come back.
void change_lines(qv::PanelLayout& panels);

namespace qv {
// Alt-F9: the next row count after rows for the `Lines` setting lines.
int ega_rows(int rows, int lines);
}  // namespace qv
void ega_lines(qv::PanelLayout& panels);

namespace qv {
// Alt-Shift-F9: the next column count after cols for the `Columns` setting.
int toggled_columns(int cols, int columns);
void toggle_columns(PanelLayout& panels);
}  // namespace qv

// Toggles `FullScreen` and rebuilds the visible panels.
void full_screen(qv::PanelLayout& panels);
