// The viewer's heading line: the file's path, its format and how far into
// the file the screen reaches.
#pragma once

#include <cstdint>

#include "core/westring.h"

// How far the screen reaches into the file, in hundredths of a percent
// (0-10000).
struct ViewPosition {
    int percent = 100;
    int hundredths = 0;
};

// The position for an offset reached in a file of file_size bytes; an
// empty file counts as read to its end.  Never overflows, whatever the
// size.
ViewPosition PositionOf(std::int64_t reached, std::int64_t file_size);

// The offset the screen reaches when its last row shows `shown` of the
// `length` cells of the line from bottom_line to bottom_next: the line's
// bytes are taken as spread evenly over its cells.
std::int64_t ReachedOffset(std::int64_t bottom_line, std::int64_t bottom_next, int length, int shown);

// The heading for a screen `width` columns wide: "View: " and the path
// shortened to width - 22 characters, padded to width - 15; the format
// description, padded to width - 7; the position as "%3d.%02d%%".
Westring HeadingText(int width, const Westring& path, const Westring& format, ViewPosition position);
