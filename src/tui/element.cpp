/*
 * Default behaviour shared by dialog elements: a hot key focuses a focusable element, a focus
 * change redraws it, and mouse hits are tested against the element's cell rectangle.
 */
#include "tui/element.h"

#include "console/events.h"
#include "tui/dialog.h"

DialogElement::DialogElement(Dialog& dialog, int x, int y, bool focusable)
    : dialog_(dialog), index_(dialog.Count()), x_(x), y_(y), focusable_(focusable) {}

int DialogElement::ProcessEvent(Event&) { return 0; }

void DialogElement::ProcessHotKey() {
    if (focusable_)
        GetFocus();
}

void DialogElement::FocusChange(int) { Draw(); }

void DialogElement::GetFocus() { dialog_.ChangeFocus(index_); }

bool DialogElement::HasFocus() const { return dialog_.Focused() == index_; }

bool DialogElement::MouseCheck(const Event& event, int w, int h, int x, int y) const {
    // The ranges are half-open: w 10 at x 2 covers columns 2 to 11.
    return qv::IsMouseEvent(event) && focusable_ && event.x >= x && event.x < x + w && event.y >= y &&
           event.y < y + h;
}

Westring DialogElement::HotList() const {
    wchar_t letter = dialog_.Accelerator(index_);
    return letter ? String(letter, 1) : Westring();
}

bool qv::IsMouseEvent(const Event& event) {
    // Relies on the mouse event types being numbered contiguously from LeftPress to Wheel.
    return event.type >= Event::LeftPress && event.type <= Event::Wheel;
}
