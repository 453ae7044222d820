#include "app/mainloop.h"

#include <algorithm>

#include "app/key_bindings.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/keysyms.h"
#include "core/nls.h"
#include "core/numfmt.h"
#include "exec/run.h"
#include "panels/navigation.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/panel_keys.h"
#include "panels/panel_setup.h"
#include "tui/clock.h"
#include "tui/config.h"
#include "tui/keybar.h"
#include "tui/title.h"

using namespace qv;

namespace {

constexpr int CursorShown = 15;
constexpr int CursorHidden = 0;
// The window title shows at most this much of the directory.
constexpr int TitlePathLength = 50;

bool is_printable(int key) { return key >= 32 && key != 127 && key < 0x10000; }

bool is_grey_key(int key) { return key == kbGreyPlus || key == kbGreyMinus || key == kbGreyStar; }

bool brief_file_panel(const PANEL& p) {
    return p.visible && p.is_file_list() && (p.style == StyleBrief || p.style == StyleBriefWide);
}

// Left and Right move between the columns of a Brief panel; elsewhere they
// are Alt-Left and Alt-Right.
int column_key(int key) {
    if ((key == kbLeft || key == kbRight) && !brief_file_panel(current_panel()))
        return key == kbLeft ? kbAltLeft : kbAltRight;
    return key;
}

// Keys that leave the cursor bar where it is: they repaint the cursor
// entry themselves or do not touch the panel.
bool keeps_cursor_bar(int key) {
    switch (key) {
    case kbCtrlH:
    case kbDel:
    case kbCtrlLeft:
    case kbCtrlRight:
    case kbAltLeft:
    case kbAltRight:
    case kbCtrlS:
    case kbCtrlD:
    case kbShiftChange:
        return true;
    default:
        return is_grey_key(key) || IsCtrlDigit(key);
    }
}

}  // namespace

namespace qv {

void MainLoop::Request(int repaint) { repaint_ = std::max(repaint_, repaint); }

void MainLoop::remove_panels() {
    for (PANEL& p : panel_base)
        remove_panel(&p);
}

void MainLoop::rebuild_panels() {
    paint_panels();
    CursorMoved();
    Request(RepaintAll);
}

void MainLoop::Run() {
    while (!quit_)
        Turn();
}

const Westring& MainLoop::PromptDirectory() {
    const PANEL& p = current_panel();
    const bool lists_files = p.is_file_list() && !p.is_tree();
    return lists_files ? p.path : other_panel().path;
}

Westring MainLoop::Prompt(const Westring& directory, int cols) {
    const Westring shown = config.PathPrompt ? directory : directory.left(2);
    return collapse_path(shown, cols / 2 - 1) + L">";
}

void MainLoop::Turn() {
    EnablePanels(true);
    init_clock();
    KeepCurrentPanelVisible();
    if (cursor_moved_) {
        show_cursor(panel_base, currpanel, true);
        print_status(&other_panel());
        cursor_moved_ = false;
    }
    if ((alt_on & ModifierMask) != (key_bar & ModifierMask))
        Request(RepaintAll);
    if (fncompare(PromptDirectory().c_str(), painted_directory_.c_str()) != 0)
        Request(RepaintAll);
    RepaintRequested();

    _MEVENT event;
    const int key = ReadKey(event);
    Dispatch(key, event);
}

// The current panel is one the user can see whenever one is shown.
void MainLoop::KeepCurrentPanelVisible() {
    if (current_panel().visible || !other_panel().visible)
        return;
    make_curr(1 - currpanel);
    cursor_moved_ = true;
}

int MainLoop::ReadKey(_MEVENT& event) {
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    const int prompt_length = Prompt(PromptDirectory(), cols).strlen();
    console->SetCursorPos(prompt_length + line_.cursor() - line_.scroll(), rows - 2);
    if (pending_key_) {
        const int key = pending_key_;
        pending_key_ = 0;
        event = pending_event_;
        return key;
    }
    console->SetCursorType(CursorShown);
    const int key = getkey(nullptr, &event, -1);
    console->SetCursorType(CursorHidden);
    return key;
}

void MainLoop::RepaintRequested() {
    if (repaint_ == RepaintNone)
        return;
    console->BeginPaint();
    PaintCommandLine();
    if (repaint_ == RepaintAll) {
        key_bar = alt_on & ModifierMask;
        puts_bar(key_bar_text[key_bar_row(key_bar)]);
        painted_directory_ = PromptDirectory();
        set_title(collapse_path(painted_directory_, TitlePathLength));
    }
    console->EndPaint();
    repaint_ = RepaintNone;
}

void MainLoop::PaintCommandLine() {
    int cols = 0, rows = 0;
    console->GetSize(cols, rows);
    const Westring prompt = Prompt(PromptDirectory(), cols);
    const int width = cols - prompt.strlen();
    line_.scroll_into_view(width);
    const Westring row = (prompt + line_.visible_text(width)).pad(cols);
    console->PutStringAt(0, rows - 2, row, config.Colours[CommandLineColour]);
}

// The panels take the mouse over their rows; the key bar delivers its key
// when pressed and released on one item.
void MainLoop::Mouse(_MEVENT& event) {
    if (PanelKey(panel_keys_.handle(kbMouse, event, line_.empty()), event)) {
        key_bar_press_ = -1;
        return;
    }
    const int cols = console->Cols();
    const bool on_key_bar = event.y == console->Rows() - 1;
    switch (event.type) {
    case _MEVENT::LeftPress:
    case _MEVENT::RightPress:
        key_bar_press_ = on_key_bar ? key_bar_item(event.x, cols) : -1;
        break;
    case _MEVENT::LeftRelease:
    case _MEVENT::RightRelease: {
        const int pressed = key_bar_press_;
        key_bar_press_ = -1;
        if (on_key_bar && pressed >= 0 && pressed == key_bar_item(event.x, cols))
            Dispatch(key_bar_value(event), event);
        break;
    }
    default:
        break;
    }
}

// What the panels made of a key: true when they handled it.  A key they
// leave for the loop (the one that ended a quick search, Enter for a double
// click) is taken next turn, with the mouse record it came with.
bool MainLoop::PanelKey(const PanelKeyResult& result, const _MEVENT& event) {
    if (result.pending_key) {
        pending_key_ = result.pending_key;
        pending_event_ = event;
    }
    return result.consumed;
}

void MainLoop::Dispatch(int key, _MEVENT& event) {
    if (key == kbMouse) {
        Mouse(event);
        return;
    }
    if (key == kbShiftChange)
        return;  // the next turn repaints the key bar
    key = column_key(key);
    if (panel_sort_key(key)) {
        cursor_moved_ = true;  // the repainted listing has no cursor bar
        return;
    }
    if (is_printable(key)) {
        if (line_.insert(static_cast<wchar_t>(key)))
            Request(RepaintCommandLine);
        return;
    }
    if (!keeps_cursor_bar(key)) {
        show_cursor(panel_base, currpanel, false);
        cursor_moved_ = true;
    }
    if (PanelKey(panel_keys_.handle(key, event, line_.empty()), event))
        return;
    if (KeyCommand command = find_key_command(key)) {
        Request(command(*this, key, event));
        return;
    }
    PanelKey(panel_quick_search_key(key, event), event);
}

}  // namespace qv
