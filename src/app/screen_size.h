// The screen's size and layout: reading it from the console, resizing the
// console, the row and column toggles (Alt-F9, Alt-Shift-F9) and the
// full-screen panel option.
#pragma once

#include <functional>

// The panel windows are the main loop's: a layout change asks it to take
// them down before the console changes and to build them again after.
struct PanelLayoutHooks {
    std::function<void()> remove_panels;
    std::function<void()> rebuild_panels;  // the visible panels, then a full repaint
};
void set_panel_layout_hooks(PanelLayoutHooks hooks);

// Entry rows of a panel on a screen of rows rows.
int entry_rows_for(int rows, bool full_screen);

// The console's size into config.rows / config.cols, and the entry rows.
void get_screen_size();

// Resizes the console to config.cols x config.rows in the configured font
// (the console keeps it within 80 x 25 and what the X screen holds), then
// get_screen_size.  When the display refuses the window the console falls
// back to 80 x 25 and a message says so.
void set_lines();

// After the ini file was read at start-up: non-zero `Lines` / `Columns`
// become the wanted size, and the console is resized when the size or the
// font differs from what it shows.
void apply_configured_screen();

// Rebuilds the whole screen at config.cols x config.rows: the clock and the
// panel windows go, the console is resized, the panels come back.
void change_lines();

// Alt-F9: the next row count after rows for the `Lines` setting lines.
int ega_rows(int rows, int lines);
void ega_lines();

// Alt-Shift-F9: the next column count after cols for the `Columns` setting.
int toggled_columns(int cols, int columns);
void toggle_columns();

// Toggles `FullScreen` and rebuilds the visible panels.
void full_screen();
