// Win: a rectangle of console cells that pops up over whatever is on the
// screen (message boxes, dialogs, menus, progress boxes).  It saves the cells
// it covers, and its shadow's, when it is created and puts them back when it
// is destroyed, so windows nest: the last one created is destroyed first.
// Text goes in at coordinates relative to the window's origin, the inside of
// the frame once one is drawn.
#pragma once

#include <memory>

#include "console/screencell.h"
#include "core/westring.h"

struct _MEVENT;

namespace qv {
// The double-line frame.
constexpr wchar_t FrameTopLeft = 0x2554;
constexpr wchar_t FrameHorizontal = 0x2550;
constexpr wchar_t FrameTopRight = 0x2557;
constexpr wchar_t FrameVertical = 0x2551;
constexpr wchar_t FrameBottomLeft = 0x255A;
constexpr wchar_t FrameBottomRight = 0x255D;

// The absolute corners (inclusive) a window asks for with (x1, y1, x2, y2)
// on a cols x rows screen: a negative x1 centres the window and makes x2
// its width; y1 = -n makes y2 its height and puts it at 1/n of the free
// height (-2 centres it).
struct WinPlacement {
    int x1, y1, x2, y2;
};
WinPlacement PlaceWindow(int x1, int y1, int x2, int y2, int cols, int rows);

// The colour a hot letter is drawn in over text of colour attr: yellow, or
// white over yellow text; over a light grey or white background the
// foreground with its lowest bit flipped.
int HotAttr(int attr);

// A shadow's colour: black background, foreground 0-7 becomes dark grey,
// 8-15 loses its bright bit.
int ShadowAttr(int attr);
}  // namespace qv
// Darkens the first n cells of cells with ShadowAttr.
void modcolours(CellString& cells, int n);

class Win {
public:
    // colour < 0: the text colour is the console's default attribute and
    // the inside is not cleared.  frame_colour < 0: no frame (and so no
    // shadow).  A shadow is drawn when the Shadows setting is on, the window
    // has a frame, no_shadow is 0 and the shadow fits on the screen.
    Win(int x1, int y1, int x2, int y2, int colour = -1, int frame_colour = -1, int no_shadow = 0);
    virtual ~Win();
    Win(const Win&) = delete;
    Win& operator=(const Win&) = delete;

    void SetOrigin(int dx, int dy);
    // Moves the text cursor and the console cursor.
    void Goto(int x, int y);

    // Text at (x, y) from the origin in colour (< 0: the window colour); the
    // text cursor moves to its end.  8-bit text is in the text code page.
    void puts_at(int x, int y, const Westring& text, int colour = -1);
    void puts_at(int x, int y, const Estring& text, int colour = -1);
    void puts(const Westring& text, int colour = -1);
    void puts(const Estring& text, int colour = -1);
    // Cells with their own colours.
    void putcs_at(int x, int y, const CellString& cells);
    void putcs_at(int x, int y, const ScreenCell* cells);  // 0-terminated
    void putcs(const CellString& cells);
    void putcs(const ScreenCell* cells);
    // Centred in the inner width on row y; wider text starts left of the
    // origin by half the excess.
    void PutCentre(int y, const Westring& text, int colour = -1);
    void PutCentre(int y, const Estring& text, int colour = -1);
    // puts_at, then each character of the 0-terminated list `hot` marks its
    // first occurrence in text (upper case preferred) in HotAttr.  0xFF in
    // the list matches nothing.
    void PutHot(int x, int y, const Westring& text, const wchar_t* hot, int colour = -1);
    // Word-wrapped text from (x, y): later lines start at column 0; lines
    // break at blanks, a word longer than the width is cut.  Stops at the
    // last inner row.
    void PutParagraph(int x, int y, const Westring& text);
    void PutParagraph(int x, int y, const Estring& text);
    // Blanks from the text cursor to the right inner edge.
    void clreol(int colour = -1);
    // Blanks the inside except skip_top rows at the top and skip_bottom at
    // the bottom.
    void Clear(int skip_top = 0, int skip_bottom = 0);
    // Scrolls the rectangle (relative to the origin) up by n rows, or down
    // by -n when n < 1, filling with the window colour.
    void Scroll(int x, int y, int w, int h, int n);
    // Swaps the window with what lies under it: hide(true) shows the saved
    // background and keeps the window's own cells; hide(false) brings them
    // back.  Calls that change nothing do nothing.
    void hide(bool hidden);
    // True when the event's cell is inside the window (frame included);
    // in every case the event's coordinates become relative to the origin.
    bool click_in_win(_MEVENT& event);

    // The window's rectangle (and the shadow strip with `shadow`) from the
    // screen, and back.
    std::unique_ptr<ScreenCell[]> GetWin(bool shadow);
    void PutWin(const ScreenCell* cells, bool shadow);
    void addshadow();

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    int OriginX() const { return origin_x_; }
    int OriginY() const { return origin_y_; }
    int CursorX() const { return cursor_x_; }
    int CursorY() const { return cursor_y_; }
    int Colour() const { return colour_; }
    bool HasShadow() const { return shadow_; }
    bool Framed() const { return framed_; }
    bool Hidden() const { return hidden_; }
    // Columns and rows inside the frame (the whole window when unframed).
    int InnerWidth() const;
    int InnerHeight() const;

protected:
    void SetColour(int colour) { colour_ = static_cast<unsigned char>(colour); }
    int TextColour(int colour) const { return colour < 0 ? colour_ : colour; }

private:
    int SavedWidth(bool shadow) const { return x2_ - x1_ + 1 + (shadow ? 2 : 0); }
    int SavedHeight(bool shadow) const { return y2_ - y1_ + 1 + (shadow ? 1 : 0); }
    void DrawFrame(int frame_colour);

    std::unique_ptr<ScreenCell[]> saved_;
    int x1_, y1_, x2_, y2_;
    int origin_x_, origin_y_;
    int cursor_x_ = 0, cursor_y_ = 0;
    unsigned char colour_;
    bool shadow_ = false;
    bool framed_ = false;
    bool hidden_ = false;
};
