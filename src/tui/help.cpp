/*
 * Holds the loaded pages in file-level state that load_help fills and unload_help clears. It shows
 * them in a HelpWindow that tracks the page and its top line. help turns keys and mouse events
 * into ScrollBy steps. A press in the top or bottom third of the window sets a step that repeats
 * each ScrollDelay until another event comes.
 */
#include "tui/help.h"

#include <algorithm>
#include <memory>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "core/oserror.h"
#include "core/read_whole_file.h"
#include "tui/config.h"
#include "tui/msgbox.h"
#include "tui/win.h"

using qv::FrameVertical;
using qv::MessagesColour;
using qv::ReadWholeFile;

namespace {

// A help file is some hundred kilobytes; anything far larger is no help
// file.
constexpr std::size_t MaxHelpFileSize = 16 << 20;
constexpr int HelpWidth = 74;
// This is two columns narrower than the window, for the frames. With the origin at (1,1), text
// column 72 is the right frame, where the scroll marks go.
constexpr int TextWidth = HelpWidth - 2;
constexpr wchar_t MarkUp = 0x25B2;
constexpr wchar_t MarkDown = 0x25BC;

std::vector<HelpPage> help_pages;
bool help_loaded = false;

// The help window on one page: the text area is TextWidth x height, with
// the scroll marks in the right frame.
class HelpWindow : public Win {
public:
    // The text area is two rows shorter than the window, for the top and bottom frame. E.g. a
    // 25-row console gives a 20-row window and 18 text lines.
    explicit HelpWindow(int rows)
        : Win(-1, -2, HelpWidth, rows - 5, config.Colours[MessagesColour], config.Colours[MessagesColour]),
          height_(rows - 7) {
        // Origin (0,0) puts the titles into the frame rows. Setting (1,1) afterwards makes every
        // later position count from inside the frame.
        SetOrigin(0, 0);
        puts_at(3, 0, Westring(L" Help "));
        const Westring title(L" Quivel/L 2.40-dev ");
        puts_at((HelpWidth - title.strlen()) / 2, 0, title);
        puts_at(58, Y2() - Y1(), Westring(L" Esc to Exit "));
        SetOrigin(1, 1);
    }

    void Show(const HelpPage* page) {
        page_ = page;
        top_ = 0;
        Paint();
    }
    int PageNumber() const { return page_ ? page_->number : -1; }

    // Moves the text by delta lines (a page is Height()), within the page.
    void ScrollBy(int delta) {
        // The top is clamped to 0..LastTop and repainted only on a change. E.g. 40 lines in 18
        // rows allow tops 0 to 22.
        const int top = std::clamp(top_ + delta, 0, LastTop());
        if (top != top_) {
            top_ = top;
            Paint();
        }
    }
    void ToStart() { ScrollBy(-LineCount()); }
    void ToEnd() { ScrollBy(LineCount()); }
    int Height() const { return height_; }

private:
    int LineCount() const { return page_ ? static_cast<int>(page_->lines.size()) : 0; }
    int LastTop() const { return std::max(LineCount() - height_, 0); }

    void Paint() {
        console->BeginPaint();
        for (int row = 0; row < height_; ++row) {
            const int line = top_ + row;
            const Westring text =
                line < LineCount() ? page_->lines[static_cast<std::size_t>(line)] : Westring();
            // Each row is cut and padded to the full width so nothing from an earlier page or
            // position stays on screen. A null page paints blank rows.
            puts_at(0, row, text.left(TextWidth).pad(TextWidth));
        }
        // A mark shows only while text lies beyond that edge; otherwise the frame's bar is put
        // back.
        puts_at(TextWidth, 0, Westring().pad(1, top_ > 0 ? MarkUp : FrameVertical));
        puts_at(TextWidth, height_ - 1, Westring().pad(1, top_ < LastTop() ? MarkDown : FrameVertical));
        console->EndPaint();
    }

    const HelpPage* page_ = nullptr;
    int top_ = 0;
    int height_;
};

// The direction and size of a scroll step the mouse asks for at a row of
// the window (0 for the middle third and outside).
int mouse_step(const HelpWindow& w, const _MEVENT& mouse) {
    const int rows = w.Y2() - w.Y1() + 1;
    const int row = mouse.y - w.Y1();
    if (mouse.x < w.X1() || mouse.x > w.X2() || row < 0 || row >= rows)
        return 0;
    const bool right = mouse.type == _MEVENT::RightPress;
    const int size = right ? w.Height() : 1;
    // The thirds use integer division. E.g. 20 rows give rows 0-5 upward, 14-19 downward and 6-13
    // no step.
    if (row < rows / 3)
        return -size;
    if (row >= rows - rows / 3)
        return size;
    return 0;
}

bool inside(const HelpWindow& w, const _MEVENT& mouse) {
    return mouse.x >= w.X1() && mouse.x <= w.X2() && mouse.y >= w.Y1() && mouse.y <= w.Y2();
}

}  // namespace

void unload_help() {
    help_pages.clear();
    help_loaded = false;
}

bool load_help(const Westring& path) {
    // The old help is dropped first, so a failed read leaves none loaded.
    unload_help();
    std::string bytes;
    if (const int err = ReadWholeFile(path, bytes, MaxHelpFileSize)) {
        if (err != ENOENT)
            error(GetOSErrorMessage(err), path);
        return false;
    }
    HelpParse parse = parse_help(bytes);
    help_pages = std::move(parse.pages);
    help_loaded = true;
    // A damaged file still counts as loaded, with the pages read before the damage.
    if (!parse.ok)
        error(L"The help file is damaged; only its first pages can be shown", path);
    return parse.ok;
}

const HelpPage* find_help_page(int page) {
    // The first page matching either number wins. Since parse_help stops at the end record, every
    // real page comes before it.
    for (const HelpPage& p : help_pages)
        if (p.number == page || p.number == HelpEndPage)
            return &p;
    return nullptr;
}

void help(int page) {
    if (!help_loaded) {
        error(L"Help not loaded");
        return;
    }
    HelpWindow window(console->Rows());
    window.Show(find_help_page(page));
    int repeat = 0;  // the mouse step that repeats while the button is held
    for (;;) {
        _MEVENT mouse;
        // While a step repeats, the wait is limited to ScrollDelay. Key 0 then scrolls once more,
        // and anything else stops the repetition.
        const int key = getkey(nullptr, &mouse, repeat ? config.ScrollDelay : -1);
        if (key == 0 && repeat) {
            window.ScrollBy(repeat);
            continue;
        }
        repeat = 0;
        switch (key) {
        case kbEsc:
            return;
        case kbF1:
            // On the help about help itself, F1 does nothing.
            if (window.PageNumber() != HelpOnHelp)
                window.Show(find_help_page(HelpOnHelp));
            break;
        case kbUp:
            window.ScrollBy(-1);
            break;
        case kbDown:
            window.ScrollBy(1);
            break;
        case kbPgUp:
            window.ScrollBy(-window.Height());
            break;
        case kbPgDn:
            window.ScrollBy(window.Height());
            break;
        case kbHome:
            window.ToStart();
            break;
        case kbEnd:
            window.ToEnd();
            break;
        case kbMouse:
            if (mouse.type == _MEVENT::LeftPress || mouse.type == _MEVENT::RightPress) {
                repeat = mouse_step(window, mouse);
                window.ScrollBy(repeat);
            } else if (mouse.type == _MEVENT::LeftRelease && !inside(window, mouse)) {
                return;
            }
            break;
        default:
            break;
        }
    }
}
