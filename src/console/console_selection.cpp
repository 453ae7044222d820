// Mouse text selection and the clipboard.
#include <algorithm>

#include "console/clock.h"
#include "console/console.h"
#include "console/lock_order.h"

void CConsole::SetSelectionZone(int x, int y, int w, int h) {
    SetSelectionZone(Rect{x, y, x + w - 1, y + h - 1});
}

void CConsole::SetSelectionZone(const Rect& zone) {
    qv::DisplayLock lock(display_);
    HideSelectionLocked();
    selecting_ = false;
    qv::CellLock cells(cell_mutex_);
    zone_ = Rect{std::max(zone.x1, 0), std::max(zone.y1, 0), std::min(zone.x2, cols_ - 1),
                 std::min(zone.y2, rows_ - 1)};
    if (zone_.Empty())
        zone_ = Rect{};
}

void CConsole::GetSelectionZone(Rect& zone) const { zone = zone_; }

// Display lock held.
void CConsole::HideSelectionLocked() {
    if (!selection_shown_)
        return;
    selection_shown_ = false;
    PaintSelectionAreaLocked(selection_);
}

// Display lock held.
void CConsole::PaintSelectionAreaLocked(const Rect& r) {
    {
        qv::CellLock cells(cell_mutex_);
        PaintRectLocked(r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
    }
    display_.BatchPainted();
}

Westring CConsole::SelectionText() const {
    Westring text;
    if (!selection_shown_)
        return text;
    qv::CellLock cells(cell_mutex_);
    Rect s = selection_;
    s.x2 = std::min(s.x2, cols_ - 1);
    s.y2 = std::min(s.y2, rows_ - 1);
    bool several_rows = s.y2 > s.y1;
    for (int y = s.y1; y <= s.y2; ++y) {
        const ScreenCell* row = Row(y);
        int end = s.x2;
        while (end >= s.x1 && row[end].ch == L' ')
            --end;
        for (int x = s.x1; x <= end; ++x)
            text += row[x].ch;
        if (several_rows)
            text += L'\n';
    }
    return text;
}

void CConsole::CopySelection() {
    Westring text = SelectionText();
    PutClipTextNoLock(text.c_str());
}

void CConsole::PutClipText(const char* text) {
    Westring w;
    if (text)
        w.FromCodePage(text, codepage_.load());
    PutClipText(w.c_str());
}

void CConsole::PutClipText(const wchar_t* text) {
    qv::DisplayLock lock(display_);
    PutClipTextNoLock(text);
}

void CConsole::PutClipTextNoLock(const wchar_t* text) { display_.SetClipboard(qv::ToValidUtf8(text)); }

bool CConsole::GetClipText(Westring& text) {
    // The deadline is fixed before asking, so the time-out is counted from
    // the request whatever the answering thread does.
    auto deadline = clock_.Now() + std::chrono::milliseconds(ClipboardTimeoutMs);
    std::uint64_t generation;
    {
        std::lock_guard guard(clip_mutex_);
        generation = ++clip_generation_;
        clip_answered_ = false;
    }
    {
        // The answer comes in the display's thread; an answer to an earlier
        // request that timed out is recognised by its generation and dropped.
        qv::DisplayLock lock(display_);
        display_.RequestClipboard([this, generation](const char* utf8) {
            std::lock_guard guard(clip_mutex_);
            if (generation != clip_generation_)
                return;
            clip_answered_ = true;
            clip_ok_ = utf8 != nullptr;
            clip_text_ = utf8 ? utf8 : "";
            clip_cv_.notify_all();
        });
    }
    std::unique_lock lock(clip_mutex_);
    while (!clip_answered_ && clock_.Now() < deadline)
        clock_.WaitUntil(clip_cv_, lock, deadline);
    bool ok = clip_answered_ && clip_ok_;
    ++clip_generation_;  // a late answer finds nobody waiting
    if (ok)
        text.FromUTF8(clip_text_.c_str());
    return ok;
}
