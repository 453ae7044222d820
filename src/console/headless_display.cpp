/*
 * Stands in for a windowed display in tests. It paints cell rows into an in-memory image, checks
 * that image against the console's expected image after each paint batch, records the output
 * calls, and feeds synthetic keyboard, mouse, close and clock events into the attached console.
 * There are two locks. lock_ is the display lock, and every Display override except GetClock,
 * Start and Stop checks that the calling thread holds it. state_mutex_ guards the fields that the
 * test thread reads. The injectors take the display lock and then call console_. Start must be
 * paired with Stop before destruction.
 */
#include "console/headless_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "console/lock_order.h"

namespace qv {

namespace {

// Misuse is reported on stderr and ends the process with abort, so a broken locking or drawing
// rule cannot pass unnoticed as a recoverable error.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "HeadlessDisplay: %s\n", what);
    std::abort();
}

// Motion compares its button argument against these values and reports 1 for the left button and 2
// for the right button as the held code.
constexpr unsigned Button1Held = 1;
constexpr unsigned Button3Held = 3;

}  // namespace

// console_ is set from Start until Stop, so a display destroyed in between still has a console
// pointing at it and aborts.
HeadlessDisplay::~HeadlessDisplay() {
    if (console_)
        Fail("destroyed while a console still uses it");
}

// ---- Display

void HeadlessDisplay::Lock() {
    // std::mutex is not recursive, so a second Lock from the owning thread would deadlock;
    // catching it first turns the hang into a message. The second check fixes the lock order as
    // display before console.
    if (owner_ == std::this_thread::get_id())
        Fail("display lock taken twice by one thread");
    if (ThisThreadHoldsConsoleMutex())
        Fail("display lock taken while holding a console mutex");
    lock_.lock();
    // owner_ is atomic because other threads compare it in their own Lock calls while this thread
    // holds the lock.
    owner_ = std::this_thread::get_id();
}

void HeadlessDisplay::Unlock() {
    CheckOwner();
    // The owner is cleared before unlocking; clearing it afterwards could wipe the id of a thread
    // that has just acquired the lock.
    owner_ = std::thread::id();
    lock_.unlock();
}

void HeadlessDisplay::CheckOwner() const {
    if (owner_ != std::this_thread::get_id())
        Fail("display used without holding its lock");
}

// Only the pointer is stored, with no lock taken; no input is delivered until this has run.
void HeadlessDisplay::Start(CConsole& attached) { console_ = &attached; }

// The display lock is taken before state_mutex_, the same order as the input methods. Dropping the
// pending clipboard callback keeps a later answer from reaching a detached console.
void HeadlessDisplay::Stop() {
    DisplayLock lock(*this);
    std::lock_guard guard(state_mutex_);
    console_ = nullptr;
    pending_request_ = nullptr;
}

// The font arguments are ignored, so every font measures as the fixed cell size.
CellMetrics HeadlessDisplay::MeasureFont(const std::string&, int) {
    CheckOwner();
    return CellMetrics{CellWidth, CellHeight};
}

PixelSize HeadlessDisplay::ScreenSize() {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    return screen_;
}

void HeadlessDisplay::SetScreenSize(PixelSize size) {
    DisplayLock lock(*this);
    std::lock_guard guard(state_mutex_);
    screen_ = size;
}

void HeadlessDisplay::SetSurfaceLimit(std::int64_t pixels) {
    DisplayLock lock(*this);
    std::lock_guard guard(state_mutex_);
    surface_limit_ = pixels;
}

bool HeadlessDisplay::Resize(int cols, int rows, CellMetrics cell, const std::string&, int) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    // The product is formed in 64 bits. For example, 80 columns × 9 × 25 rows × 17 gives 306000
    // pixels, which a limit of 300000 refuses.
    const std::int64_t pixels = std::int64_t{cols} * cell.width * rows * cell.height;
    if (surface_limit_ > 0 && pixels > surface_limit_) {
        // On refusal the grid becomes 0×0, so any DrawRow before a successful Resize aborts on its
        // bounds check.
        cols_ = rows_ = 0;
        image_.clear();
        return false;
    }
    cols_ = cols;
    rows_ = rows;
    // A new back buffer is black, which is what blank light-grey-on-black
    // cells look like.
    image_.assign(static_cast<std::size_t>(cols) * rows, PaintedCellImage{});
    return true;
}

void HeadlessDisplay::SetPalette(const Rgb16 (&palette)[16]) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    std::copy(palette, palette + 16, palette_);
}

// Each drawn cell gets its cursor flag recomputed, so redrawing a row clears a stale cursor there.
// The mark is copied only onto the one cell whose column matches the cursor.
void HeadlessDisplay::DrawRow(int x, int y, const ScreenCell* cells, int count, const CursorMark* cursor) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    if (y < 0 || y >= rows_ || x < 0 || x + count > cols_)
        Fail("row drawn outside the grid");
    ++rows_drawn_;
    for (int i = 0; i < count; ++i) {
        PaintedCellImage& p = At(x + i, y);
        p.cell = cells[i];
        p.cursor = cursor && cursor->column == x + i;
        if (p.cursor)
            p.mark = *cursor;
    }
}

// Bounds are checked against cols_ and rows_, so all arguments here are in cells. n must be
// nonzero and smaller than h in magnitude.
void HeadlessDisplay::ScrollPixels(int x, int y, int w, int h, int n) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    if (n == 0 || n >= h || -n >= h || x < 0 || y < 0 || x + w > cols_ || y + h > rows_)
        Fail("bad pixel scroll");
    // A positive n moves content up by copying top-down, so each source row is read before it is
    // overwritten. For y=0, h=5, n=2, rows 0 to 2 take rows 2 to 4, and rows 3 and 4 keep their
    // old cells until redrawn.
    if (n > 0) {
        for (int r = y; r < y + h - n; ++r)
            for (int c = x; c < x + w; ++c)
                At(c, r) = At(c, r + n);
    } else {
        // A negative n copies bottom-up for the same reason. With h=5, n=-1, rows 4 down to 1 take
        // rows 3 down to 0, and row 0 is unchanged.
        for (int r = y + h - 1; r >= y - n; --r)
            for (int c = x; c < x + w; ++c)
                At(c, r) = At(c, r + n);
    }
}

void HeadlessDisplay::BatchPainted() {
    CheckOwner();
    ++batches_;
    CompareWithModel();
}

// Display lock held.
void HeadlessDisplay::CompareWithModel() {
    if (!console_)
        return;
    // The model is fetched before state_mutex_ is taken, so the console's own locking never nests
    // inside it.
    CConsole::Image want = console_->ExpectedImage();
    std::lock_guard guard(state_mutex_);
    if (!mismatch_.empty())
        return;  // the first failure tells the story
    std::ostringstream out;
    // A size difference is recorded alone, because cell indexes would not line up.
    if (want.cols != cols_ || want.rows != rows_) {
        out << "painted grid " << cols_ << "x" << rows_ << ", model " << want.cols << "x" << want.rows;
        mismatch_ = out.str();
        return;
    }
    // At most five differences are reported. Cells the model lists as pending are skipped because
    // they are not expected to be painted yet.
    int reported = 0;
    for (int y = 0; y < rows_ && reported < 5; ++y)
        for (int x = 0; x < cols_ && reported < 5; ++x) {
            if (want.pending.Includes(x, y))
                continue;
            const PaintedCellImage& got = At(x, y);
            ScreenCell w = want.cells[static_cast<std::size_t>(y) * cols_ + x];
            if (got.cell != w) {
                out << "cell (" << x << "," << y << ") painted U+" << std::hex << unsigned(got.cell.ch) << "/"
                    << int(got.cell.attr) << ", model U+" << unsigned(w.ch) << "/" << int(w.attr) << std::dec
                    << "; ";
                ++reported;
            }
            // A cursor must show exactly where the model places it, with the same height and
            // colour flag.
            bool cursor_here = want.cursor_shown && want.cursor_x == x && want.cursor_y == y;
            if (got.cursor != cursor_here || (cursor_here && (got.mark.height != want.cursor.height ||
                                                              got.mark.white != want.cursor.white))) {
                out << "cursor at (" << x << "," << y << ") painted " << got.cursor << ", expected "
                    << cursor_here << "; ";
                ++reported;
            }
        }
    mismatch_ = out.str();
}

void HeadlessDisplay::SetTitle(const std::string& utf8) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    title_ = utf8;
}

void HeadlessDisplay::SetIcons(const std::vector<std::string>& files) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    icons_ = files;
}

void HeadlessDisplay::Beep() {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    ++beeps_;
}

void HeadlessDisplay::SetClipboard(const std::string& utf8) {
    CheckOwner();
    std::lock_guard guard(state_mutex_);
    clipboard_ = utf8;
}

void HeadlessDisplay::RequestClipboard(std::function<void(const char* utf8)> done) {
    CheckOwner();
    std::optional<std::string> offer;
    {
        // A silent clipboard keeps the callback and returns without answering. Otherwise the offer
        // is copied under the mutex and the callback runs after the mutex is released, so it may
        // use the recorders.
        std::lock_guard guard(state_mutex_);
        if (silent_clipboard_) {
            pending_request_ = std::move(done);
            return;
        }
        offer = offer_;
    }
    done(offer ? offer->c_str() : nullptr);
}

// ---- The painted image

int HeadlessDisplay::Cols() const {
    std::lock_guard guard(state_mutex_);
    return cols_;
}

int HeadlessDisplay::Rows() const {
    std::lock_guard guard(state_mutex_);
    return rows_;
}

ScreenCell HeadlessDisplay::PaintedCell(int x, int y) const {
    std::lock_guard guard(state_mutex_);
    // Off-grid reads return ScreenCell(0, 0) rather than failing.
    if (x < 0 || x >= cols_ || y < 0 || y >= rows_)
        return ScreenCell(0, 0);
    return At(x, y).cell;
}

std::wstring HeadlessDisplay::Text(int x, int y, int w) const {
    std::lock_guard guard(state_mutex_);
    std::wstring s;
    // Positions off the grid are skipped, so the result can be shorter than w.
    for (int i = x; i < x + w; ++i)
        if (i >= 0 && i < cols_ && y >= 0 && y < rows_)
            s += At(i, y).cell.ch;
    return s;
}

// Cols() locks and releases before Text locks again, so the mutex is never taken twice.
std::wstring HeadlessDisplay::RowText(int y) const { return Text(0, y, Cols()); }

int HeadlessDisplay::AttrAt(int x, int y) const { return PaintedCell(x, y).attr; }

std::string HeadlessDisplay::RowAttrs(int y) const {
    static const char hex[] = "0123456789abcdef";
    std::lock_guard guard(state_mutex_);
    std::string s;
    // Each attribute becomes two lowercase hex digits, high nibble first; for example, 0x1E
    // becomes "1e".
    for (int x = 0; x < cols_ && y >= 0 && y < rows_; ++x) {
        int a = At(x, y).cell.attr;
        s += hex[a >> 4];
        s += hex[a & 0x0F];
    }
    return s;
}

bool HeadlessDisplay::PaintedCursor(int& x, int& y, CursorMark& mark) const {
    std::lock_guard guard(state_mutex_);
    // The scan is row-major and returns the first flagged cell.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (At(c, r).cursor) {
                x = c;
                y = r;
                mark = At(c, r).mark;
                return true;
            }
    return false;
}

std::string HeadlessDisplay::CheckImage() const {
    std::lock_guard guard(state_mutex_);
    return mismatch_;
}

int HeadlessDisplay::RowsDrawn() const {
    std::lock_guard guard(state_mutex_);
    return rows_drawn_;
}

int HeadlessDisplay::BatchesPainted() const {
    std::lock_guard guard(state_mutex_);
    return batches_;
}

void HeadlessDisplay::ResetCounters() {
    std::lock_guard guard(state_mutex_);
    rows_drawn_ = 0;
    batches_ = 0;
}

// ---- Recorders

std::string HeadlessDisplay::Title() const {
    std::lock_guard guard(state_mutex_);
    return title_;
}

Rgb16 HeadlessDisplay::PaletteEntry(int colour) const {
    std::lock_guard guard(state_mutex_);
    // The index is masked to 0 to 15, so colour 17 reads entry 1.
    return palette_[colour & 0x0F];
}

std::vector<std::string> HeadlessDisplay::Icons() const {
    std::lock_guard guard(state_mutex_);
    return icons_;
}

int HeadlessDisplay::Beeps() const {
    std::lock_guard guard(state_mutex_);
    return beeps_;
}

std::string HeadlessDisplay::Clipboard() const {
    std::lock_guard guard(state_mutex_);
    return clipboard_;
}

void HeadlessDisplay::OfferClipboard(std::optional<std::string> utf8) {
    std::lock_guard guard(state_mutex_);
    offer_ = std::move(utf8);
}

void HeadlessDisplay::SetClipboardSilent(bool silent) {
    std::lock_guard guard(state_mutex_);
    silent_clipboard_ = silent;
}

bool HeadlessDisplay::ClipboardRequestPending() const {
    std::lock_guard guard(state_mutex_);
    return static_cast<bool>(pending_request_);
}

bool HeadlessDisplay::AnswerPendingClipboardRequest(const char* utf8) {
    // The display lock is held as for any other display callback. The callback is moved out and
    // cleared under the mutex, so a request is answered only once.
    DisplayLock lock(*this);
    std::function<void(const char*)> done;
    {
        std::lock_guard guard(state_mutex_);
        done = std::move(pending_request_);
        pending_request_ = nullptr;
    }
    if (!done)
        return false;
    done(utf8);
    return true;
}

// ---- Input

void HeadlessDisplay::PressKey(unsigned keyval, unsigned state, unsigned keycode) {
    DisplayLock lock(*this);
    if (!console_)
        return;
    // A key the console consumes produces no text. Otherwise a printable character without Ctrl or
    // Alt is committed as text.
    if (console_->OnKey(keyval, state, keycode, false))
        return;
    // The simple input method: the key's own character, unless Ctrl or Alt
    // make it a command the table does not know.
    wchar_t ch = KeyvalToChar(keyval);
    if (ch && !(state & (ControlMask | AltMask))) {
        const wchar_t text[2] = {ch, 0};
        console_->OnText(text);
    }
}

void HeadlessDisplay::ReleaseKey(unsigned keyval, unsigned state, unsigned keycode) {
    DisplayLock lock(*this);
    if (console_)
        console_->OnKey(keyval, state, keycode, true);
}

void HeadlessDisplay::Key(unsigned keyval, unsigned state, unsigned keycode) {
    // Press and release each take the lock separately.
    PressKey(keyval, state, keycode);
    ReleaseKey(keyval, state, keycode);
}

void HeadlessDisplay::Type(const std::wstring& text) {
    DisplayLock lock(*this);
    if (console_)
        console_->OnText(text.c_str());
}

namespace {

// Pointer coordinates are cell centres; for example, column 2 gives 2×9+4.5 = 22.5.
double Px(int x) { return x * HeadlessDisplay::CellWidth + HeadlessDisplay::CellWidth / 2.0; }
double Py(int y) { return y * HeadlessDisplay::CellHeight + HeadlessDisplay::CellHeight / 2.0; }

}  // namespace

void HeadlessDisplay::Press(int x, int y, int button, unsigned state) {
    // The time is read before the lock is taken.
    Clock::time_point now = clock_.Now();
    DisplayLock lock(*this);
    if (!console_)
        return;
    console_->OnButton(CConsole::TEvent::ButtonPress, button, state, Px(x), Py(y));
    // Like GDK: a second quick press on the same spot adds a double click;
    // a third one adds nothing.
    bool quick = button == last_press_button_ && x == last_press_x_ && y == last_press_y_ &&
                 now - last_press_time_ <= std::chrono::milliseconds(DoubleClickMs);
    // A quick repeat counts as a double only when the previous press was not one. Presses at 0,
    // 100, 200 and 300 ms on one cell give a double at 100 and 300 ms but not at 200 ms.
    bool is_double = quick && !last_press_was_double_;
    if (is_double)
        console_->OnButton(CConsole::TEvent::DoubleClick, button, state, Px(x), Py(y));
    last_press_button_ = button;
    last_press_x_ = x;
    last_press_y_ = y;
    last_press_time_ = now;
    last_press_was_double_ = is_double;
}

void HeadlessDisplay::Release(int x, int y, int button, unsigned state) {
    DisplayLock lock(*this);
    if (console_)
        console_->OnButton(CConsole::TEvent::ButtonRelease, button, state, Px(x), Py(y));
}

void HeadlessDisplay::Click(int x, int y, int button, unsigned state) {
    Press(x, y, button, state);
    Release(x, y, button, state);
}

void HeadlessDisplay::Motion(int x, int y, int button, unsigned state) {
    DisplayLock lock(*this);
    if (!console_)
        return;
    int held = button == Button1Held ? 1 : button == Button3Held ? 2 : 0;
    console_->OnMotion(held, state, Px(x), Py(y));
}

void HeadlessDisplay::Wheel(int x, int y, int direction, unsigned state) {
    DisplayLock lock(*this);
    if (console_)
        console_->OnScroll(direction, state, Px(x), Py(y));
}

void HeadlessDisplay::CloseWindow() {
    DisplayLock lock(*this);
    if (console_)
        console_->OnClose();
}

// ---- Time

void HeadlessDisplay::AdvanceClock(int ms) {
    // Each step first gives one blink tick, then advances at most 100 ms. A value of 250 gives
    // three ticks and advances of 100, 100 and 50 ms; zero or a negative value does nothing.
    for (int step = 0; step < ms; step += 100) {
        if (console_)
            console_->FlashTick();
        clock_.Advance(std::chrono::milliseconds(std::min(100, ms - step)));
    }
}

// This is false with no console attached; otherwise the console is given 20000 ms to block.
bool HeadlessDisplay::WaitIdle() { return console_ && console_->WaitUntilReaderBlocked(20000); }

}  // namespace qv
