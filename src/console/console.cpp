/*
 * Holds the console's cell grid and cursor and paints changes to a Display. Cell edits run under
 * cell_mutex_ and grow the pending rectangle through Invalidate. Flush then takes the display lock
 * and the cell mutex, in that order, to paint that rectangle, unless BeginPaint has opened a batch
 * that EndPaint later flushes. Scrolling moves pixels directly when no batch is open. The cursor
 * blinks through a ten-step flash phase shared by FlashTick, RestartBlinkLocked and the cursor
 * setters.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdlib>

#include "console/ansi_terminal.h"
#include "console/clock.h"
#include "console/lock_order.h"
#include "console/screen_limits.h"

using namespace qv;

CConsole* console = nullptr;
// BreakHandler moves this from 1 to 2 only; other values are left alone.
std::atomic<int> break_status{0};

namespace {

// Text of the console code page, converted for the screen.
Westring FromConsoleCodePage(const char* text, int codepage) {
    Westring w;
    // A null text gives an empty string.
    if (text)
        w.FromCodePage(text, codepage);
    return w;
}

}  // namespace

// ---- Construction

CConsole::CConsole(Display& display) : display_(display), clock_(display.GetClock()) {
    // The environment variable is read once, here, into dump_path_.
    if (const char* dump = std::getenv("QV_SCREEN_DUMP"))
        dump_path_ = dump;
    InitPalette();
    {
        // The display lock is taken before the cell mutex, the order used throughout this file;
        // Start runs only after both are released.
        DisplayLock lock(display_);
        CellLock cells(cell_mutex_);
        display_.SetPalette(palette_);
        AllocateScreen();
        display_.SetTitle("QV/L");
    }
    display_.Start(*this);
}

CConsole::~CConsole() {
    // The emulator is ended before the display stops.
    EndPty();
    display_.Stop();
}

void CConsole::InitPalette() {
    // Each of the 16 colours sets its three components from bits 4, 2 and 1 of its index, at
    // 0x7FFF for indexes 0–7 and 0xFFFF for 8–15; e.g. index 12 gets 0xFFFF, 0, 0. Entries 7 and 8
    // are then replaced by fixed values with equal components.
    for (int i = 0; i < 16; ++i) {
        std::uint16_t on = i < 8 ? 0x7FFF : 0xFFFF;
        palette_[i] = {static_cast<std::uint16_t>(i & 4 ? on : 0), static_cast<std::uint16_t>(i & 2 ? on : 0),
                       static_cast<std::uint16_t>(i & 1 ? on : 0)};
    }
    palette_[7] = {0xC000, 0xC000, 0xC000};
    palette_[8] = {0x8000, 0x8000, 0x8000};
}

// Display lock and cell mutex held.
bool CConsole::AllocateScreen() {
    // The cell size is kept at least 1 pixel each way before it is used to fit the grid to the
    // screen.
    cell_ = display_.MeasureFont(font_family_, font_size_);
    cell_.width = std::max(cell_.width, 1);
    cell_.height = std::max(cell_.height, 1);
    const PixelSize screen = display_.ScreenSize();
    const GridSize grid = ClampGrid({cols_, rows_}, cell_.width, cell_.height, screen.width, screen.height);
    cols_ = grid.cols;
    rows_ = grid.rows;
    bool shown = display_.Resize(cols_, rows_, cell_, font_family_, font_size_);
    surface_ = shown;
    // The return value reports only whether the requested size was shown; surface_ records whether
    // the fallback to the smallest screen succeeded.
    if (!shown && (cols_ != MinScreenColumns || rows_ != MinScreenRows)) {
        // The smallest screen is the one most likely to be given.
        cols_ = MinScreenColumns;
        rows_ = MinScreenRows;
        surface_ = display_.Resize(cols_, rows_, cell_, font_family_, font_size_);
    }
    // The new grid starts blank, and anything pending referred to the old one, so both are reset.
    cells_.assign(static_cast<std::size_t>(cols_) * rows_, BlankCell);
    pending_ = Pending{};
    screen_version_++;
    return shown;
}

// An empty family or a non-positive size keeps the current font, and a given size is clamped to
// MinFontSize..MaxFontSize. AllocateScreen may change the requested grid to fit the screen.
bool CConsole::SetSize(int cols, int rows, const char* font_family, int font_size) {
    DisplayLock lock(display_);
    bool shown;
    {
        CellLock cells(cell_mutex_);
        if (font_family && *font_family)
            font_family_ = font_family;
        if (font_size > 0)
            font_size_ = std::clamp(font_size, MinFontSize, MaxFontSize);
        cols_ = cols;
        rows_ = rows;
        shown = AllocateScreen();

        // What pointed into the old grid is brought inside the new one.
        cursor_x_ = std::clamp(cursor_x_.load(), 0, cols_ - 1);
        cursor_y_ = std::clamp(cursor_y_.load(), 0, rows_ - 1);
        selection_shown_ = false;
        selecting_ = false;
        if (!zone_.Empty()) {
            zone_.x2 = std::min(zone_.x2, cols_ - 1);
            zone_.y2 = std::min(zone_.y2, rows_ - 1);
        }
    }
    // BatchPainted is called after the cell mutex is released but still under the display lock.
    display_.BatchPainted();
    return shown;
}

void CConsole::GetSize(int& cols, int& rows) const {
    CellLock cells(cell_mutex_);
    cols = cols_;
    rows = rows_;
}

int CConsole::Cols() const {
    CellLock cells(cell_mutex_);
    return cols_;
}

int CConsole::Rows() const {
    CellLock cells(cell_mutex_);
    return rows_;
}

CellMetrics CConsole::GetCellMetrics() const {
    CellLock cells(cell_mutex_);
    return cell_;
}

std::string CConsole::FontFamily() const {
    CellLock cells(cell_mutex_);
    return font_family_;
}

int CConsole::FontSize() const {
    CellLock cells(cell_mutex_);
    return font_size_;
}

// ---- Cell operations

bool CConsole::ClipRect(int& x, int& y, int& w, int& h) const {
    // Intersects the rectangle with the grid; x2 and y2 are computed before x and y are clamped.
    // Example on 80 columns: x −3, w 10 becomes x 0, w 7, and x 78, w 5 becomes w 2. Returns false
    // when nothing is left.
    if (w <= 0 || h <= 0)
        return false;
    int x2 = std::min(x + w, cols_);
    int y2 = std::min(y + h, rows_);
    x = std::max(x, 0);
    y = std::max(y, 0);
    w = x2 - x;
    h = y2 - y;
    return w > 0 && h > 0;
}

// pending_ holds exclusive right and bottom edges and grows to the bounding box of everything
// invalidated. Example: pending (2,3)–(5,4) plus a 1×1 cell at (10,0) becomes (2,0)–(11,4).
void CConsole::Invalidate(int x, int y, int w, int h) {
    screen_version_++;
    if (pending_.empty()) {
        pending_ = {x, y, x + w, y + h};
        return;
    }
    pending_.x1 = std::min(pending_.x1, x);
    pending_.y1 = std::min(pending_.y1, y);
    pending_.x2 = std::max(pending_.x2, x + w);
    pending_.y2 = std::max(pending_.y2, y + h);
}

// A first look under the cell mutex alone avoids taking the display lock when nothing is pending
// or a batch is open. The batch is checked again after the display lock is taken, because the cell
// mutex was released in between and BeginPaint may have run.
void CConsole::Flush() {
    {
        CellLock cells(cell_mutex_);
        if (paint_depth_ > 0 || pending_.empty())
            return;
    }
    DisplayLock lock(display_);
    {
        CellLock cells(cell_mutex_);
        if (paint_depth_ > 0)
            return;
        PaintPendingLocked();
    }
    display_.BatchPainted();
}

void CConsole::PaintPendingLocked() {
    if (pending_.empty())
        return;
    Pending p = pending_;
    pending_ = Pending{};
    PaintRectLocked(p.x1, p.y1, p.x2 - p.x1, p.y2 - p.y1);
}

void CConsole::WriteCells(int x, int y, const ScreenCell* src, int n, bool map_controls, bool always) {
    {
        CellLock cells(cell_mutex_);
        if (y < 0 || y >= rows_ || n <= 0)
            return;
        // A negative x skips that many source cells. Example: x −2, n 5 on 80 columns writes
        // src[2..4] to columns 0..2.
        int skip = x < 0 ? -x : 0;
        int start = x + skip;
        int count = std::min(n - skip, cols_ - start);
        if (count <= 0)
            return;
        ScreenCell* row = Row(y);
        int first = -1, last = -1;
        for (int i = 0; i < count; ++i) {
            ScreenCell c = src[skip + i];
            if (map_controls)
                c.ch = MapControlChar(c.ch);
            // Cells that already match are left as they are. Unless always is set, nothing is
            // invalidated when no cell changed.
            if (row[start + i] != c) {
                row[start + i] = c;
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (always)
            Invalidate(start, y, count, 1);
        else if (first >= 0)
            Invalidate(start, y, last + 1, 1);  // from x to the last cell written
        else
            return;
    }
    // Flush is called after the cell mutex is dropped because it takes the display lock, which
    // must come first.
    Flush();
}

void CConsole::PutStringAt(int x, int y, const char* text, int attr) {
    Westring w = FromConsoleCodePage(text, codepage_.load());
    PutStringAt(x, y, w.c_str(), attr);
}

void CConsole::PutStringAt(int x, int y, const wchar_t* text, int attr) {
    if (!text)
        return;
    std::vector<ScreenCell> cells;
    // The text ends at the first NUL; control characters are shown through MapControlChar because
    // map_controls is on.
    for (const wchar_t* p = text; *p; ++p)
        cells.emplace_back(*p, attr);
    WriteCells(x, y, cells.data(), static_cast<int>(cells.size()), true, false);
}

void CConsole::PutStringAt(int x, int y, const ScreenCell* cells) {
    if (cells)
        WriteCells(x, y, cells, strlen(cells), true, false);
}

void CConsole::PutCells(int x, int y, const ScreenCell* cells, int n) {
    if (cells)
        WriteCells(x, y, cells, n, true, false);
}

void CConsole::FillCell(int x, int y, int count, ScreenCell cell) {
    if (count <= 0)
        return;
    std::vector<ScreenCell> cells(static_cast<std::size_t>(count), cell);
    WriteCells(x, y, cells.data(), count, true, false);
}

// Changes only attributes, keeping characters, and invalidates just the span from the first to the
// last cell whose attribute changed. The attribute is stored as its low byte.
void CConsole::FillAttr(int x, int y, int count, int attr) {
    {
        CellLock cells(cell_mutex_);
        int h = 1;
        if (!ClipRect(x, y, count, h))
            return;
        ScreenCell* row = Row(y);
        int first = -1, last = -1;
        for (int i = x; i < x + count; ++i) {
            if (row[i].attr != static_cast<unsigned char>(attr)) {
                row[i].attr = static_cast<unsigned char>(attr);
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0)
            return;
        Invalidate(first, y, last - first + 1, 1);
    }
    Flush();
}

// The caller owns the returned array and frees it with delete[], as the CellString overload does.
// Cells outside the grid come back as BlankCell, so any rectangle can be read; an empty size gives
// null.
ScreenCell* CConsole::GetRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0)
        return nullptr;
    auto* out = new ScreenCell[static_cast<std::size_t>(w) * h];
    CellLock cells(cell_mutex_);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            int cx = x + c, cy = y + r;
            bool inside = cx >= 0 && cx < cols_ && cy >= 0 && cy < rows_;
            out[r * w + c] = inside ? Row(cy)[cx] : BlankCell;
        }
    return out;
}

void CConsole::GetRect(CellString& s, int x, int y, int w, int h) {
    s.allocate(0);
    ScreenCell* cells = GetRect(x, y, w, h);
    if (cells)
        s.copy(cells, w * h);
    delete[] cells;
}

// src is read with a row stride of w, so clipping moves the start within each row. Example: x −2,
// w 5 copies from the third cell of each source row to column 0.
void CConsole::PutRect(int x, int y, int w, int h, const ScreenCell* src) {
    if (!src)
        return;
    {
        CellLock cells(cell_mutex_);
        int cx = x, cy = y, cw = w, ch = h;
        if (!ClipRect(cx, cy, cw, ch))
            return;
        for (int r = 0; r < ch; ++r) {
            const ScreenCell* from = src + static_cast<std::size_t>(cy - y + r) * w + (cx - x);
            std::copy(from, from + cw, Row(cy + r) + cx);
        }
        Invalidate(cx, cy, cw, ch);
    }
    Flush();
}

void CConsole::Clear(int x, int y, int w, int h, int attr) {
    {
        CellLock cells(cell_mutex_);
        if (!ClipRect(x, y, w, h))
            return;
        for (int r = y; r < y + h; ++r)
            std::fill(Row(r) + x, Row(r) + x + w, ScreenCell(L' ', attr));
        Invalidate(x, y, w, h);
    }
    Flush();
}

void CConsole::ScrollUp(int x, int y, int w, int h, int n, int attr) { Scroll(x, y, w, h, n, attr, true); }

void CConsole::ScrollDown(int x, int y, int w, int h, int n, int attr) { Scroll(x, y, w, h, n, attr, false); }

void CConsole::Scroll(int x, int y, int w, int h, int n, int attr, bool up) {
    if (n <= 0)
        return;
    DisplayLock lock(display_);
    bool painted;
    {
        CellLock cells(cell_mutex_);
        painted = ScrollLocked(x, y, w, h, n, attr, up);
    }
    if (painted)
        display_.BatchPainted();
}

// Returns whether it painted.
bool CConsole::ScrollLocked(int x, int y, int w, int h, int n, int attr, bool up) {
    // Scrolling by the whole height or more only blanks the rectangle and repaints it.
    if (!ClipRect(x, y, w, h))
        return false;
    auto blank = ScreenCell(L' ', attr);
    if (n >= h) {
        for (int r = y; r < y + h; ++r)
            std::fill(Row(r) + x, Row(r) + x + w, blank);
        Invalidate(x, y, w, h);
        if (paint_depth_ > 0)
            return false;
        PaintPendingLocked();
        return true;
    }

    // Pixels can only be moved when what they show is up to date; inside a
    // batch the whole rectangle is painted at its end instead.
    bool move_pixels = paint_depth_ == 0;
    int cx = cursor_x_, cy = cursor_y_;
    bool cursor_inside = cx >= x && cx < x + w && cy >= y && cy < y + h;
    if (move_pixels) {
        // Pending paint goes out first so the moved pixels match the cells; the cursor cell is
        // then repainted without its mark so the mark is not copied to another row.
        PaintPendingLocked();
        // The cursor's image must not travel with the pixels.
        if (cursor_inside && CursorShownLocked())
            PaintCursorCellLocked(true);
    }

    if (up) {
        for (int r = y; r < y + h - n; ++r)
            std::copy(Row(r + n) + x, Row(r + n) + x + w, Row(r) + x);
        for (int r = y + h - n; r < y + h; ++r)
            std::fill(Row(r) + x, Row(r) + x + w, blank);
    } else {
        for (int r = y + h - 1; r >= y + n; --r)
            std::copy(Row(r - n) + x, Row(r - n) + x + w, Row(r) + x);
        for (int r = y; r < y + n; ++r)
            std::fill(Row(r) + x, Row(r) + x + w, blank);
    }
    screen_version_++;

    if (!move_pixels) {
        Invalidate(x, y, w, h);
        return false;
    }
    if (surface_)
        display_.ScrollPixels(x, y, w, h, up ? n : -n);
    // After the pixel move only the n rows uncovered at the bottom (up) or top (down) need
    // drawing, then the cursor cell whose mark was removed.
    PaintRectLocked(x, up ? y + h - n : y, w, n);
    if (cursor_inside)
        PaintCursorCellLocked();
    return true;
}

void CConsole::BeginPaint() {
    CellLock cells(cell_mutex_);
    ++paint_depth_;
}

// An unmatched EndPaint is ignored; only the close of the outermost batch flushes, and only when
// something is pending.
void CConsole::EndPaint() {
    {
        CellLock cells(cell_mutex_);
        if (paint_depth_ == 0)
            return;
        if (--paint_depth_ > 0 || pending_.empty())
            return;
    }
    Flush();
}

ScreenCell CConsole::CellAt(int x, int y) const {
    CellLock cells(cell_mutex_);
    if (x < 0 || x >= cols_ || y < 0 || y >= rows_)
        return BlankCell;
    return Row(y)[x];
}

// ---- Painting (display lock and cell mutex held)

CursorMark CConsole::CursorMarkFor(int attr) const {
    // The cursor type is a percentage of the cell height: type 15 on a 16-pixel cell gives 2
    // pixels. The last field is true on background colours 0 and 1.
    int type = std::clamp(cursor_type_.load(), 0, 100);
    int bg = Background(attr);
    return CursorMark{cursor_x_.load(), type * cell_.height / 100, bg == 0 || bg == 1};
}

bool CConsole::CursorShownLocked() const {
    int cx = cursor_x_, cy = cursor_y_;
    // The cursor shows during flash phases 0–4 of the ten-step cycle, when its type is above 0 and
    // it lies inside the grid.
    return cursor_type_.load() > 0 && flash_phase_.load() < 5 && cx >= 0 && cx < cols_ && cy >= 0 &&
           cy < rows_;
}

// Builds what the screen should show from the cells alone, with display characters, swapped
// selection colours, the pending rectangle with inclusive edges, and the cursor mark. It takes
// only the cell mutex.
CConsole::Image CConsole::ExpectedImage() const {
    CellLock lock(cell_mutex_);
    Image image;
    image.cols = cols_;
    image.rows = rows_;
    image.cells.resize(cells_.size());
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < cols_; ++x) {
            ScreenCell c = Row(y)[x];
            c.ch = DisplayChar(c.ch);
            if (selection_shown_ && selection_.Includes(x, y))
                c.attr = static_cast<unsigned char>(SwapColours(c.attr));
            image.cells[static_cast<std::size_t>(y) * cols_ + x] = c;
        }
    if (!pending_.empty())
        image.pending = Rect{pending_.x1, pending_.y1, pending_.x2 - 1, pending_.y2 - 1};
    image.cursor_shown = CursorShownLocked();
    if (image.cursor_shown) {
        image.cursor_x = cursor_x_;
        image.cursor_y = cursor_y_;
        image.cursor = CursorMarkFor(
            image.cells[static_cast<std::size_t>(image.cursor_y) * cols_ + image.cursor_x].attr);
    }
    return image;
}

// Nothing is drawn without a surface. Each row is copied into line with display characters and
// selection colours applied and drawn by one DrawRow call; suppress_cursor draws the cursor cell
// without its mark.
void CConsole::PaintRectLocked(int x, int y, int w, int h, bool suppress_cursor) {
    if (!surface_ || !ClipRect(x, y, w, h))
        return;
    std::vector<ScreenCell> line(static_cast<std::size_t>(w));
    bool cursor_shown = !suppress_cursor && CursorShownLocked();
    int cx = cursor_x_, cy = cursor_y_;
    for (int r = y; r < y + h; ++r) {
        const ScreenCell* row = Row(r);
        for (int i = 0; i < w; ++i) {
            ScreenCell c = row[x + i];
            c.ch = DisplayChar(c.ch);
            if (selection_shown_ && selection_.Includes(x + i, r))
                c.attr = static_cast<unsigned char>(SwapColours(c.attr));
            line[i] = c;
        }
        CursorMark mark{};
        const CursorMark* cursor = nullptr;
        if (cursor_shown && cy == r && cx >= x && cx < x + w) {
            mark = CursorMarkFor(line[cx - x].attr);
            cursor = &mark;
        }
        display_.DrawRow(x, r, line.data(), w, cursor);
    }
}

void CConsole::PaintCursorCellLocked(bool suppress_cursor) {
    PaintRectLocked(cursor_x_, cursor_y_, 1, 1, suppress_cursor);
}

// ---- Cursor

void CConsole::SetCursorPos(int x, int y) {
    // The early check reads the atomics without locks. A move repaints the old cell without the
    // cursor and the new one with it, and restarts the blink so the cursor shows at once.
    if (cursor_x_ == x && cursor_y_ == y)
        return;
    DisplayLock lock(display_);
    {
        CellLock cells(cell_mutex_);
        int old_x = cursor_x_.exchange(x);
        int old_y = cursor_y_.exchange(y);
        flash_phase_ = 0;
        screen_version_++;
        PaintRectLocked(old_x, old_y, 1, 1);
        PaintCursorCellLocked();
    }
    display_.BatchPainted();
}

void CConsole::GetCursorPos(int& x, int& y) const {
    x = cursor_x_;
    y = cursor_y_;
}

void CConsole::SetCursorType(int percent) {
    if (cursor_type_ == percent)
        return;
    DisplayLock lock(display_);
    {
        CellLock cells(cell_mutex_);
        cursor_type_ = percent;
        flash_phase_ = 0;
        screen_version_++;
        PaintCursorCellLocked();
    }
    display_.BatchPainted();
}

void CConsole::FlashTick() {
    int phase = flash_phase_.load();
    // Phases run 0 to 9. Only reaching 5 (hide) or 0 (show) with a cursor type above 0 changes the
    // screen; other steps just advance the phase with a compare-and-swap, which loses to a
    // concurrent restart.
    const int next = (phase + 1) % 10;
    // Steps that show or hide the cursor change the phase and repaint it in
    // one go under both locks, so the screen never shows a cursor the model
    // has already hidden (or the reverse).
    if ((next != 0 && next != 5) || cursor_type_.load() <= 0) {
        flash_phase_.compare_exchange_strong(phase, next);
        return;
    }
    DisplayLock lock(display_);
    {
        CellLock cells(cell_mutex_);
        // A key that restarted the blink meanwhile wins over this step.
        if (!flash_phase_.compare_exchange_strong(phase, next))
            return;
        PaintCursorCellLocked();
    }
    display_.BatchPainted();
}

int CConsole::FlashStepsUntilChange() const {
    const int phase = flash_phase_.load();
    // Example: phase 3 is 2 steps from hiding, and phase 7 is 3 steps from showing.
    return phase < 5 ? 5 - phase : 10 - phase;
}

// Display lock held: every key shows the cursor at once.
void CConsole::RestartBlinkLocked() {
    // Only a hidden cursor needs repainting; during phases 0–4 it is already shown.
    if (flash_phase_.exchange(0) >= 5) {
        {
            CellLock cells(cell_mutex_);
            PaintCursorCellLocked();
        }
        display_.BatchPainted();
    }
}

// ---- Window

void CConsole::SetTitle(const wchar_t* title) {
    // The title shows a path, whose control characters the window manager
    // must not apply either.
    title_ = title ? title : L"";
    // title_ keeps the text unmapped; only the copy sent to the display is mapped and encoded as
    // UTF-8, before the display lock is taken.
    std::string utf8;
    for (const wchar_t* p = title; p && *p; ++p)
        AppendValidUtf8(utf8, MapControlChar(*p));
    DisplayLock lock(display_);
    display_.SetTitle(utf8);
}

void CConsole::SetTitle(const char* title) {
    Westring w = FromConsoleCodePage(title, codepage_.load());
    SetTitle(w.c_str());
}

void CConsole::SetIcon(const char* file) { SetIcons({file ? file : ""}); }

void CConsole::SetIcons(const std::vector<std::string>& files) {
    DisplayLock lock(display_);
    display_.SetIcons(files);
}

void CConsole::Beep() {
    DisplayLock lock(display_);
    display_.Beep();
}

void CConsole::SetCodePage(int cp) {
    // Code page 0 is ignored, keeping the current one.
    if (cp != 0)
        codepage_ = cp;
}

void CConsole::BreakHandler() {
    int running = 1;
    // Only a status of 1 becomes 2; any other value is left as it is.
    break_status.compare_exchange_strong(running, 2);
}
