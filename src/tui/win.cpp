/*
 * Text-mode windows on the console. A Win saves the cells it will cover (shadow included) before
 * clearing, framing and shadowing its area, and its destructor puts them back unless it is hidden.
 * Output takes coordinates relative to an origin, which is the inner top-left inside a frame, and
 * the puts methods track a cursor in those coordinates. hide swaps the saved cells with the
 * screen, so one buffer restores either view.
 */
#include "tui/win.h"

#include <cwctype>

#include "console/console.h"
#include "console/events.h"
#include "tui/config.h"
#include "tui/progress.h"

using qv::FrameBottomLeft;
using qv::FrameBottomRight;
using qv::FrameHorizontal;
using qv::FrameTopLeft;
using qv::FrameTopRight;
using qv::FrameVertical;
using qv::HotAttr;
using qv::PlaceWindow;
using qv::ShadowAttr;
using qv::StopProgressIndicators;
using qv::WinPlacement;

namespace qv {

// A negative x1 makes x2 a width to centre: with 80 columns and width 40, x1 is 20 and x2 is 59. A
// negative y1 makes y2 a height and y1 a divisor of the spare rows: with 25 rows, height 10 and y1
// = -2, d is -7, so y1 becomes 7 and y2 becomes 16.
WinPlacement PlaceWindow(int x1, int y1, int x2, int y2, int cols, int rows) {
    if (x1 < 0) {
        int width = x2;
        x1 = (cols - width) / 2;
        x2 = x1 + width - 1;
    }
    if (y1 < 0) {
        int height = y2;
        int d = (rows - height) / y1;  // truncates toward zero, so d <= 0 on a screen it fits
        y1 = -d;
        y2 = height - d - 1;
    }
    return {x1, y1, x2, y2};
}

int HotAttr(int attr) {
    int fg = Foreground(attr);
    int bg = Background(attr);
    // The hot colour is 14, or 15 when the text is already 14. On background 7 or 15 the
    // foreground's low bit is flipped instead, so 0 on 7 becomes 1.
    int hot = fg == 14 ? 15 : 14;
    if (bg == 7 || bg == 15)
        hot = fg ^ 1;
    return (bg << 4) | hot;
}

int ShadowAttr(int attr) {
    int fg = Foreground(attr);
    // The result carries no background bits: foregrounds 0 to 7 become 8, and 8 to 15 drop by 8.
    return fg < 8 ? 8 : fg - 8;
}

}  // namespace qv

void modcolours(CellString& cells, int n) {
    for (int i = 0; i < n && i < cells.length(); ++i)
        cells[i].attr = static_cast<unsigned char>(ShadowAttr(cells[i].attr));
}

Win::Win(int x1, int y1, int x2, int y2, int colour, int frame_colour, int no_shadow) {
    // A window may only cover a progress window that goes away first.
    StopProgressIndicators();

    int cols = console->Cols();
    int rows = console->Rows();
    WinPlacement at = PlaceWindow(x1, y1, x2, y2, cols, rows);
    x1_ = at.x1;
    y1_ = at.y1;
    x2_ = at.x2;
    y2_ = at.y2;
    // A shadow needs shadows configured, a frame, no no_shadow request, and room for one row below
    // and two columns to the right.
    shadow_ = config.Shadows && frame_colour >= 0 && no_shadow == 0 && y2_ + 1 < rows && x2_ + 2 < cols;
    origin_x_ = x1_;
    origin_y_ = y1_;
    // Saved before anything is drawn, so the destructor can restore what lay under the window and
    // its shadow.
    saved_ = GetWin(shadow_);

    console->BeginPaint();
    // With a negative colour the area is left as it was, and colour_ only serves later Clear and
    // Scroll calls.
    if (colour >= 0) {
        colour_ = static_cast<unsigned char>(colour);
        console->Clear(x1_, y1_, x2_ - x1_ + 1, y2_ - y1_ + 1, colour_);
    } else {
        colour_ = qv::DefaultCellAttr;
    }
    if (shadow_)
        addshadow();
    framed_ = frame_colour >= 0;
    if (framed_) {
        DrawFrame(frame_colour);
        origin_x_ = x1_ + 1;
        origin_y_ = y1_ + 1;
    }
    console->EndPaint();
}

Win::~Win() {
    StopProgressIndicators();
    // A hidden window's saved_ holds its own content while the screen already shows what was
    // beneath, so there is nothing to restore.
    if (!hidden_ && saved_)
        PutWin(saved_.get(), shadow_);
}

void Win::DrawFrame(int frame_colour) {
    // inner is the number of horizontal characters between the two corners, which is the width
    // minus 2.
    int inner = x2_ - x1_ - 1;
    Westring middle = String(FrameHorizontal, inner);
    console->PutStringAt(x1_, y1_, String(FrameTopLeft, 1) + middle + FrameTopRight, frame_colour);
    for (int row = y1_ + 1; row < y2_; ++row) {
        console->FillCell(x1_, row, 1, ScreenCell(FrameVertical, frame_colour));
        console->FillCell(x2_, row, 1, ScreenCell(FrameVertical, frame_colour));
    }
    console->PutStringAt(x1_, y2_, String(FrameBottomLeft, 1) + middle + FrameBottomRight, frame_colour);
}

int Win::InnerWidth() const { return x2_ - x1_ + 1 - (framed_ ? 2 : 0); }

int Win::InnerHeight() const { return y2_ - y1_ + 1 - (framed_ ? 2 : 0); }

void Win::SetOrigin(int dx, int dy) {
    origin_x_ = x1_ + dx;
    origin_y_ = y1_ + dy;
}

void Win::Goto(int x, int y) {
    cursor_x_ = x;
    cursor_y_ = y;
    console->SetCursorPos(origin_x_ + x, origin_y_ + y);
}

// The cursor moves to just past the text; nothing is clipped to the window.
void Win::puts_at(int x, int y, const Westring& text, int colour) {
    console->PutStringAt(origin_x_ + x, origin_y_ + y, text, TextColour(colour));
    cursor_x_ = x + text.strlen();
    cursor_y_ = y;
}

void Win::puts_at(int x, int y, const Estring& text, int colour) { puts_at(x, y, MkWestring(text), colour); }

void Win::puts(const Westring& text, int colour) { puts_at(cursor_x_, cursor_y_, text, colour); }

void Win::puts(const Estring& text, int colour) { puts_at(cursor_x_, cursor_y_, MkWestring(text), colour); }

void Win::putcs_at(int x, int y, const ScreenCell* cells) {
    console->PutStringAt(origin_x_ + x, origin_y_ + y, cells);
    cursor_x_ = x + strlen(cells);
    cursor_y_ = y;
}

void Win::putcs_at(int x, int y, const CellString& cells) { putcs_at(x, y, cells.data()); }

void Win::putcs(const CellString& cells) { putcs_at(cursor_x_, cursor_y_, cells.data()); }

void Win::putcs(const ScreenCell* cells) { putcs_at(cursor_x_, cursor_y_, cells); }

void Win::PutCentre(int y, const Westring& text, int colour) {
    // This is (inner width - length) / 2 relative to the origin. With x1 0, x2 41 and a frame, a
    // 10-character text goes at 15 of 40 columns.
    int x = ((x2_ - x1_) - text.strlen() - 2 * (origin_x_ - x1_) + 1) / 2;
    puts_at(x, y, text, colour);
}

void Win::PutCentre(int y, const Estring& text, int colour) { PutCentre(y, MkWestring(text), colour); }

void Win::PutHot(int x, int y, const Westring& text, const wchar_t* hot, int colour) {
    int attr = TextColour(colour);
    console->BeginPaint();
    puts_at(x, y, text, attr);
    int hot_attr = HotAttr(attr);
    // Each hot character marks the first place its upper-case form occurs, else its lower-case
    // form; 0xFF entries are skipped.
    for (const wchar_t* c = hot; c && *c; ++c) {
        if (*c == 0xFF)
            continue;
        int at = text.chr(static_cast<wchar_t>(std::towupper(*c)));
        if (at < 0)
            at = text.chr(static_cast<wchar_t>(std::towlower(*c)));
        if (at >= 0)
            console->FillAttr(origin_x_ + x + at, origin_y_ + y, 1, hot_attr);
    }
    console->EndPaint();
}

void Win::PutParagraph(int x, int y, const Westring& text) {
    int last_column = (x2_ - x1_) - 2 * (origin_x_ - x1_);
    int last_row = (framed_ ? y2_ - 1 : y2_) - origin_y_;
    Westring rest = text;
    console->BeginPaint();
    while (!rest.empty() && y <= last_row) {
        int room = last_column - x;  // a line takes at most this many characters
        if (room < 1)
            break;
        // Taking room + 1 characters lets a blank just after a full line count as a break. With
        // room 10, "hello world again" gives "hello" and consumes 6 characters; a line with no
        // blank is cut hard at room.
        Westring line = rest.left(room + 1);
        int consumed;
        if (line.strlen() > room) {
            int blank = line.rchr(L' ');
            if (blank >= 0) {
                line = line.left(blank);
                consumed = blank + 1;
            } else {
                line = line.left(room);
                consumed = room;
            }
        } else {
            consumed = line.strlen();
        }
        puts_at(x, y, line);
        rest = rest.mid(consumed).ltrim();
        ++y;
        // Lines after the first start at column 0.
        x = 0;
    }
    console->EndPaint();
}

void Win::PutParagraph(int x, int y, const Estring& text) { PutParagraph(x, y, MkWestring(text)); }

void Win::clreol(int colour) {
    int right = framed_ ? x2_ - 1 : x2_;
    // Blanks run from the cursor to the window's right edge, inside any frame.
    int count = right - (origin_x_ + cursor_x_) + 1;
    if (count < 1)
        return;
    console->FillCell(origin_x_ + cursor_x_, origin_y_ + cursor_y_, count,
                      ScreenCell(L' ', TextColour(colour)));
}

void Win::Clear(int skip_top, int skip_bottom) {
    int frame = framed_ ? 1 : 0;
    // Rows are counted from the frame, not the origin, so SetOrigin does not shift the cleared
    // area.
    int top = y1_ + frame + skip_top;
    int bottom = y2_ - frame - skip_bottom;
    if (bottom < top)
        return;
    console->Clear(x1_ + frame, top, InnerWidth(), bottom - top + 1, colour_);
}

void Win::Scroll(int x, int y, int w, int h, int n) {
    // A zero n goes to ScrollDown with a count of 0.
    if (n >= 1)
        console->ScrollUp(origin_x_ + x, origin_y_ + y, w, h, n, colour_);
    else
        console->ScrollDown(origin_x_ + x, origin_y_ + y, w, h, -n, colour_);
}

void Win::hide(bool hidden) {
    if (hidden == hidden_)
        return;
    // The screen is captured before the saved cells go back, so a second call reverses the first.
    std::unique_ptr<ScreenCell[]> on_screen = GetWin(shadow_);
    PutWin(saved_.get(), shadow_);
    saved_ = std::move(on_screen);
    hidden_ = hidden;
}

bool Win::click_in_win(_MEVENT& event) {
    // The hit test covers the frame too, and the event is made origin-relative whether or not it
    // is inside.
    bool inside = x1_ <= event.x && event.x <= x2_ && y1_ <= event.y && event.y <= y2_;
    event.x -= origin_x_;
    event.y -= origin_y_;
    return inside;
}

std::unique_ptr<ScreenCell[]> Win::GetWin(bool shadow) {
    return std::unique_ptr<ScreenCell[]>(console->GetRect(x1_, y1_, SavedWidth(shadow), SavedHeight(shadow)));
}

void Win::PutWin(const ScreenCell* cells, bool shadow) {
    if (cells)
        console->PutRect(x1_, y1_, SavedWidth(shadow), SavedHeight(shadow), cells);
}

void Win::addshadow() {
    int width = x2_ - x1_ + 1;
    CellString cells;
    console->BeginPaint();
    // The bottom strip starts two columns right, one row below. The right strip, two columns wide,
    // covers rows y1 + 1 to y2, so the corner at y2 + 1 comes from the bottom strip.
    console->GetRect(cells, x1_ + 2, y2_ + 1, width, 1);
    modcolours(cells, cells.length());
    console->PutRect(x1_ + 2, y2_ + 1, width, 1, cells.data());
    int height = y2_ - y1_;
    if (height > 0) {
        console->GetRect(cells, x2_ + 1, y1_ + 1, 2, height);
        modcolours(cells, cells.length());
        console->PutRect(x2_ + 1, y1_ + 1, 2, height, cells.data());
    }
    console->EndPaint();
}
