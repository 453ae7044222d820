#include "app/screen_size.h"

#include <string>

#include "app/configure.h"
#include "console/console.h"
#include "tui/clock.h"
#include "tui/config.h"

namespace {

PanelLayoutHooks layout_hooks;

// The font the console was last given; the console starts with its own
// defaults.
std::string console_font_family = CConsole::DefaultFontFamily;
int console_font_size = CConsole::DefaultFontSize;

void run(const std::function<void()>& hook) {
    if (hook)
        hook();
}

}  // namespace

void set_panel_layout_hooks(PanelLayoutHooks hooks) { layout_hooks = std::move(hooks); }

int entry_rows_for(int rows, bool full_screen) { return full_screen ? rows - 6 : rows - (rows / 2 + 2); }

void get_screen_size() {
    if (console)
        console->GetSize(config.cols, config.rows);
    config.entry_rows = entry_rows_for(config.rows, config.FullScreen);
}

void set_lines() {
    if (console) {
        if (!console->SetSize(config.cols, config.rows, config.FontFamily.c_str(), config.FontSize))
            config_message(Westring(L"The display refused a window of that size; the screen is 80 x 25"),
                           Westring());
        console_font_family = config.FontFamily.c_str();
        console_font_size = config.FontSize;
    }
    get_screen_size();
}

void apply_configured_screen() {
    if (!console)
        return;
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    config.cols = config.Columns ? config.Columns : cols;
    config.rows = config.Lines ? config.Lines : rows;
    const bool font_differs =
        console_font_family != config.FontFamily.c_str() || console_font_size != config.FontSize;
    if (config.cols != cols || config.rows != rows || font_differs)
        set_lines();
    else
        get_screen_size();
}

void change_lines() {
    hide_clock();
    run(layout_hooks.remove_panels);
    set_lines();
    run(layout_hooks.rebuild_panels);
}

int ega_rows(int rows, int lines) {
    if (rows == 25)
        return lines > 25 && lines <= 50 ? lines : 50;
    if (rows == 50)
        return lines > 50 ? lines : 25;
    return rows < 50 ? 50 : 25;
}

void ega_lines() {
    config.rows = ega_rows(config.rows, config.Lines);
    change_lines();
}

int toggled_columns(int cols, int columns) {
    if (cols == 80)
        return 132;
    if (cols == 132)
        return columns > 80 && columns != 132 ? columns : 80;
    return 80;
}

void toggle_columns() {
    config.cols = toggled_columns(config.cols, config.Columns);
    change_lines();
}

void full_screen() {
    config.FullScreen = !config.FullScreen;
    get_screen_size();
    run(layout_hooks.remove_panels);
    run(layout_hooks.rebuild_panels);
}
