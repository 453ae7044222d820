/*
 * Builds and runs the program's message and question box. LayOut wraps the message, shortens the
 * name to fit the screen, and works out the box's width, height and colour before the Dialog base
 * is built. The private constructor then draws the lines, the name below them and a row of push
 * buttons from the chosen set. Ask runs the dialog and turns its result into one character, and
 * error is a box that is built, asked and dropped.
 */
#include "tui/msgbox.h"

#include <algorithm>

#include "console/console.h"
#include "core/numfmt.h"
#include "tui/config.h"

namespace {

// The box leaves this many columns of the screen around its text.
constexpr int ScreenMargin = 8;

// min_width keeps the box wide enough for this set's row of buttons, even under a short message.
struct ButtonSet {
    int min_width;
    std::vector<qv::ButtonSpec> buttons;
};

const ButtonSet& Buttons(int set) {
    static const ButtonSet sets[] = {
        {8, {{'y', "_OK"}}},
        {20, {{'y', "_OK"}, {qv::DialogEscape, "Cancel"}}},
        {50, {{'y', "_OK"}, {qv::DialogEscape, "Cancel"}, {'s', "Skip"}, {'a', "All"}, {'e', "None"}}},
        {33, {{'r', "Retry"}, {'s', "Skip"}, {qv::DialogEscape, "Cancel"}}},
        {61,
         {{'y', "_OK"},
          {qv::DialogEscape, "Cancel"},
          {'s', "Skip"},
          {'a', "All"},
          {'e', "None"},
          {'d', "All Older"}}},
    };
    // Any set number outside 0 .. ButtonsOkCancelSkipAllNoneOlder (flags & 15 can reach 15) falls
    // back to the plain OK set.
    return sets[set >= 0 && set <= ButtonsOkCancelSkipAllNoneOlder ? set : ButtonsOk];
}

}  // namespace

namespace qv {

struct MessageBox::Layout {
    std::vector<Westring> lines;
    Westring name;
    int width;
    int height;
    int colour;
};

namespace {

MessageBox::Layout LayOut(const Westring& message, const Westring& name, char flags) {
    int room = console->Cols() - ScreenMargin;
    MessageBox::Layout box;
    box.lines = SplitMessageLines(message, room);
    box.name = collapse_path(name, room);
    // The width starts at the wider of the name and the button row, then grows to the longest
    // message line.
    int w = std::max(box.name.strlen(), Buttons(flags & 15).min_width);
    for (const Westring& line : box.lines)
        w = std::max(w, line.strlen());
    // The width is rounded up to even, then 4 is added: a widest line of 23 gives 24 + 4 = 28
    // columns.
    box.width = w + w % 2 + 4;
    // The name goes on row n and the buttons on row n + 1, after the n message lines.
    box.height = static_cast<int>(box.lines.size()) + 4;
    box.colour = config.Colours[(flags & MessageInfo) ? MessagesColour : ErrorsColour];
    return box;
}

}  // namespace

std::vector<Westring> SplitMessageLines(const Westring& message, int width) {
    std::vector<Westring> lines;
    Westring rest = message;
    // Text left after MaxMessageLines lines is dropped.
    while (static_cast<int>(lines.size()) < MaxMessageLines) {
        int length = rest.strlen();
        // A width below 1 keeps the whole rest as one line, so the search for a blank below never
        // indexes before the start.
        if (length <= width || width < 1) {
            lines.push_back(rest);
            break;
        }
        // Because length > width, rest[width] exists. The search runs backward from there: for
        // "abc def" at width 5 it stops at the blank at index 3, giving "abc" and leaving "def". A
        // blank at index 0 is not used, so no empty line is made.
        int blank = width;
        while (blank >= 1 && rest[blank] != L' ')
            --blank;
        if (blank >= 1) {
            lines.push_back(rest.left(blank));
            rest = rest.mid(blank + 1);
        } else {
            lines.push_back(rest.left(width));
            rest = rest.mid(width);
        }
    }
    return lines;
}

MessageBox::MessageBox(const Westring& message, const Westring& name, char flags)
    : MessageBox(LayOut(message, name, flags), flags) {}

MessageBox::MessageBox(const Layout& box, char flags) : Dialog(-1, -3, box.width, box.height, box.colour) {
    int n = static_cast<int>(box.lines.size());
    // All drawing is bracketed by BeginPaint and EndPaint.
    console->BeginPaint();
    for (int row = 0; row < n; ++row)
        PutCentre(row, box.lines[row]);
    PutCentre(n, box.name);
    int set = flags & 15;
    SetAccelerators("o\0saed", 6);
    if (set == ButtonsRetrySkipCancel)
        SetAccelerators("rs", 2);
    AddPushButtonGroup(-1, n + 1, 1, Buttons(set).buttons);
    console->EndPaint();
}

char MessageBox::Ask() {
    // The Enter result and the buttons' own values arrive here. Enter counts as OK, any other
    // negative result becomes ' ', and a button's value is returned as its character.
    int result = Process();
    if (result == DialogEnter)
        return 'y';
    if (result < 0)
        return ' ';
    return static_cast<char>(result);
}

}  // namespace qv

char error(const Westring& message, const Westring& name, char flags) {
    qv::MessageBox box(message, name, flags);
    return box.Ask();
}
