/*
 * A ListBoxString of colour class names, with a parallel array of attribute bytes that is edited
 * in place. f/F step the current row's foreground and b/B its background, then the list redraws.
 * Every other key, and any key while current is out of range, goes to ListBoxString. Each row
 * draws its text in its own attribute, between ">" and "<" markers in the frame colour.
 */
#include "tui/colourselector.h"

#include "console/console.h"
#include "console/events.h"
#include "tui/dialog.h"

namespace qv {

int StepColour(int attr, bool background, int delta) {
    int shift = background ? 4 : 0;
    // The second modulo keeps a negative step in range: nibble 0 with delta -1 gives -1 % 16 = -1,
    // then (-1 + 16) % 16 = 15.
    int nibble = ((((attr >> shift) & 0x0F) + delta) % 16 + 16) % 16;
    // Only the chosen nibble changes: 0x1B with background and +1 gives 0x2B.
    return (attr & ~(0x0F << shift)) | (nibble << shift);
}

}  // namespace qv

ColourSelector::ColourSelector(Dialog& dialog, int x, int y, int width, int height, const char* const* names,
                               unsigned char* colours, int count, int& current, int exit_value)
    : ListBoxString(dialog, x, y, width, height, names, count, current, exit_value), colours_(colours) {}

int ColourSelector::ProcessEvent(Event& event) {
    // The range check guards the colours_ index. Without a valid current row, f and b fall through
    // to the list.
    if (event.type == Event::KeyPress && current_ >= 0 && current_ < count_) {
        int delta = 0;
        bool background = false;
        switch (event.key) {
        case L'f':
            delta = 1;
            break;
        case L'F':
            delta = -1;
            break;
        case L'b':
            delta = 1;
            background = true;
            break;
        case L'B':
            delta = -1;
            background = true;
            break;
        default:
            break;
        }
        if (delta != 0) {
            colours_[current_] =
                static_cast<unsigned char>(qv::StepColour(colours_[current_], background, delta));
            Draw();
            return 1;
        }
    }
    return ListBoxString::ProcessEvent(event);
}

// The third parameter is ignored; each row's colour comes from colours_.
void ColourSelector::DrawLine(int row, int item, int) {
    int frame_colour = dialog_.GetColour(qv::NormalColour);
    // Rows past the last item are blanked over width+2 cells, which also covers the marker
    // columns.
    if (item < 0 || item >= count_) {
        dialog_.puts_at(x_ - 1, y_ + row, String(L' ', width_ + 2), frame_colour);
        return;
    }
    bool cursor_row = item == current_;
    console->BeginPaint();
    dialog_.puts_at(x_ - 1, y_ + row, cursor_row ? L">" : L" ", frame_colour);
    DrawText(row, ItemText(item), colours_[item]);
    dialog_.puts_at(x_ + width_, y_ + row, cursor_row ? L"<" : L" ", frame_colour);
    console->EndPaint();
}
