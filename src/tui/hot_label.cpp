/*
 * Takes its hot letter through the dialog when built, and when pressed moves the focus to the next
 * element if one exists.
 */
#include "tui/hot_label.h"

#include "tui/dialog.h"

HotLabel::HotLabel(Dialog& dialog, int x, int y, const Westring& label)
    : DialogElement(dialog, x, y, false), label_(dialog.TakeHotLetter(index_, label)) {}

void HotLabel::ProcessHotKey() {
    if (index_ + 1 < dialog_.Count())
        dialog_.ChangeFocus(index_ + 1);
}

void HotLabel::Draw() {
    dialog_.PutHot(x_, y_, label_, HotList().c_str(), dialog_.GetColour(qv::NormalColour));
}
